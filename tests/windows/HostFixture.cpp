/*
 * Builds a complete host around a test and takes it down again, with the plug-in loaded from its
 * real file. Two StartHost overloads turn their input into a HostOpened and end in the third,
 * which loads the plug-in, creates the window and puts a RecordingHost between it and the plug-in.
 * The helpers for rollouts, clicks and keys need that to have run first. The window uses the
 * scene, the plug-in and the recording host, so it is always the first to go, both at a restart
 * and in TearDown.
 */
#include "tests/windows/HostFixture.h"

#include <cstdio>
#include <filesystem>

#include "host/ClassDesc.h"
#include "host/Hold.h"
#include "host/Mtl.h"
#include "plugin/TranslatorUtility.h"
#include "scenejson/SceneFile.h"
#include "tests/windows/PluginFile.h"
#include "tests/windows/UserInput.h"

void HostFixture::SetUp() {
    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    // The process id and the test's name keep runs side by side out of each other's files.
    // GetTempPathA ends its result with a backslash, so the name can follow directly.
    folder_ = std::string(temp) + "chromabind-" + std::to_string(GetCurrentProcessId()) + "-" +
              test->name();
    std::filesystem::create_directories(folder_);
    // The undo stack is global, and steps from an earlier test would show up in this one's Undo.
    theHold.Clear();
}

void HostFixture::TearDown() {
    // The window closes the open utility, which still talks to its host.
    window_.reset();
    host_.reset();
    plugin_.reset();
    scene_.reset();
    theHold.Clear();
    std::error_code ignored;
    // The error code overload doesn't throw, so a file still in use can't fail a test that has
    // passed.
    std::filesystem::remove_all(folder_, ignored);
}

// Binary mode stores line ends just as given. Missing subfolders are made on the way, as for
// "drawings\\plan.dxf". A failure is recorded without stopping the test, and the path is returned
// even then.
std::string HostFixture::WriteFile(const std::string& name, const std::string& text) {
    const std::string path = folder_ + "\\" + name;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        ADD_FAILURE() << "cannot write " << path;
        return path;
    }
    std::fwrite(text.data(), 1, text.size(), file);
    std::fclose(file);
    return path;
}

void HostFixture::StartHost(const std::string& sceneJson) {
    const std::string path = WriteFile("scene.json", sceneJson);
    scenejson::SceneReadResult read = scenejson::ReadSceneFile(path);
    ASSERT_TRUE(read) << read.error;
    winhost::HostOpened opened;
    opened.read.scene = std::move(read.scene);
    // Saved in the form the file has, as the host saves a file it opened.
    opened.read.record = std::move(read.record);
    opened.path = path;
    StartHost(std::move(opened));
}

void HostFixture::StartHost(std::unique_ptr<scene::Scene> scene) {
    // A scene built in code has no folder of its own; one that came from a file keeps the folder
    // it has.
    if (scene->Folder().empty()) scene->SetFolder(folder_);
    winhost::HostOpened opened;
    opened.read.scene = std::move(scene);
    opened.path = folder_ + "\\scene.json";
    StartHost(std::move(opened));
}

void HostFixture::StartHost(winhost::HostOpened opened) {
    // The window goes first: it shows the scene and talks to the plug-in.
    window_.reset();
    host_.reset();
    std::string error;
    plugin_ = winhost::PluginLibrary::Load(PluginPath(), error);
    ASSERT_TRUE(plugin_) << error;
    // The window is built while opened still holds the scene. Passing ownership to scene_
    // afterwards doesn't move the scene itself, and it frees the previous scene only now that the
    // old window is gone.
    window_ = std::make_unique<winhost::MainWindow>(opened);
    scene_ = std::move(opened.read.scene);
    host_ = std::make_unique<RecordingHost>(window_->Host());
    // Must come before a utility is opened, so that its calls go through the recorder.
    window_->Utilities().SetHost(*host_);
    ASSERT_TRUE(window_->Create(SW_SHOWNORMAL));
    // Keys and clicks through the input queue go to the active window.
    SetForegroundWindow(window_->Window());
    window_->ShowUtilities(*plugin_);
}

bool HostFixture::OpenChromabind() { return window_->Utilities().Open("Chromabind"); }

HWND HostFixture::MainRollout() {
    const auto& pages = window_->Panel().Pages();
    return pages.size() > 0 ? pages[0].dialog : nullptr;
}

HWND HostFixture::AboutRollout() {
    const auto& pages = window_->Panel().Pages();
    return pages.size() > 1 ? pages[1].dialog : nullptr;
}

TranslatorUtility& HostFixture::Utility() {
    // The one utility class the plug-in lists.
    ClassDesc* desc = plugin_->Utilities().at(0).desc;
    return *static_cast<TranslatorUtility*>(static_cast<UtilityObj*>(desc->Create(0)));
}

// A missing node gives a text in angle brackets and a node without a material an empty string, so
// a failed comparison tells which it was.
std::string HostFixture::MaterialOf(const std::string& node) {
    scene::Node* found = scene_->FindNode(node);
    if (!found) return "<no node " + node + ">";
    return found->AssignedMtl() ? found->AssignedMtl()->GetName() : "";
}

void HostFixture::Click(HWND panel, int control) {
    // BM_CLICK is sent, not posted, so this returns when the button's handler has finished, along
    // with any dialogs it showed.
    SendMessageA(GetDlgItem(panel, control), BM_CLICK, 0, 0);
}

void HostFixture::Pump(DWORD milliseconds) {
    PumpMessages([this](MSG& message) { return window_->PreTranslate(message); }, milliseconds);
}

void HostFixture::Press(WORD key, std::initializer_list<WORD> modifiers) {
    PressKey(key, modifiers);
    Pump();
}
