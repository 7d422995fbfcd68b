// "Translate!" pressed in a real host window: the system's open dialog and message
// boxes, answered by the test, a table file on disk, and the undo step.
#include <windows.h>

#include <gtest/gtest.h>

#include <commdlg.h>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "host/Hold.h"
#include "host/ICustButton.h"
#include "host/Mtl.h"
#include "plugin/TranslatorUtility.h"
#include "scenejson/SceneFile.h"
#include "tests/windows/DialogScript.h"
#include "tests/windows/HostFixture.h"
#include "tests/windows/ImportPatch.h"
#include "tests/windows/PluginFile.h"
#include "winhost/app/Screenshot.h"

namespace {

// Drives the plug-in's Translate button from the press to the undo list. A test first lines up the
// answers in a DialogScript, then clicks; the run, with its open dialog and boxes, takes place
// inside that click, and the checks follow on what was shown, on the scene and on theHold.
// TranslateRun also puts recording functions in the place of two comdlg32 imports of the plug-in;
// these note each call and pass it on to the system. The last fixtures start the host with scenes
// of their own and need no such patches.
constexpr int kTranslate = 1032;

// The material-library directory holds the tables. Wall and Window match table entries
// in the filtered palette, Beam's ACI 5 is not in the table, Door has a material.
const char kScene[] = R"({
  "materialLibraryDir": "tables",
  "materials": ["Brick", "Glass", "Steel"],
  "root": {"children": [
    {"name": "Wall", "object": "geometry", "wire": "#FC0000"},
    {"name": "Window", "object": "geometry", "wire": "#00FCFC"},
    {"name": "Beam", "object": "geometry", "wire": "#0000FC"},
    {"name": "Door", "object": "geometry", "wire": "#FC0000", "material": "Glass"},
    {"name": "Sun", "object": "light", "wire": "#FC0000"}
  ]}
})";

// What the plug-in handed to the system's open dialog, and what came back.
struct OpenDialogCall {
    // A copy of the structure as it was before the call. Its pointers lead into the caller's
    // memory, which may be gone when the test looks, so the texts are copied into the strings
    // below and the pointers are only compared.
    OPENFILENAMEA passed;
    // The double-zero-terminated filter list, zeros included.
    std::string filter;
    std::string initialDir;
    std::string defaultExtension;
    // Noted before the call, because the dialog writes the chosen path into the same buffer.
    bool fileNameStartedEmpty;
    BOOL result;
    std::string chosen;
    std::string chosenTitle;
};

// The replacement functions must keep the system's signatures, which leave no room for a context,
// so their records are globals. SetUp resets them for each test.
std::vector<OpenDialogCall> openCalls;
int extendedErrorReads = 0;
void* systemOpenDialog = nullptr;
void* systemExtendedError = nullptr;

// Copies up to and including the first two zeros in a row. An ordinary string would end at the
// first zero and lose the pattern after the description.
std::string FilterList(const char* filter) {
    if (!filter) return {};
    const char* end = filter;
    while (end[0] || end[1]) ++end;
    return std::string(filter, end + 2);
}

// Notes the request first, then lets the real dialog run, then notes the answer; the order
// matters, since the dialog changes the structure it is given.
BOOL WINAPI RecordingGetOpenFileName(OPENFILENAMEA* dialog) {
    OpenDialogCall call = {};
    call.passed = *dialog;
    call.filter = FilterList(dialog->lpstrFilter);
    if (dialog->lpstrInitialDir) call.initialDir = dialog->lpstrInitialDir;
    if (dialog->lpstrDefExt) call.defaultExtension = dialog->lpstrDefExt;
    call.fileNameStartedEmpty = dialog->lpstrFile && dialog->lpstrFile[0] == '\0';
    call.result = reinterpret_cast<decltype(&GetOpenFileNameA)>(systemOpenDialog)(dialog);
    // After a cancel the file buffers hold no choice, so chosen and chosenTitle stay empty.
    if (call.result) {
        call.chosen = dialog->lpstrFile;
        call.chosenTitle = dialog->lpstrFileTitle ? dialog->lpstrFileTitle : "";
    }
    openCalls.push_back(call);
    return call.result;
}

// Counts the reads, so that a test can tell whether the plug-in asked for a reason after the
// dialog returned.
DWORD WINAPI CountingCommDlgExtendedError() {
    ++extendedErrorReads;
    return reinterpret_cast<decltype(&CommDlgExtendedError)>(systemExtendedError)();
}

// The plug-in's own allocations: the given number succeed, then one fails. Only one:
// the runtime's own lock for its emergency store of exceptions is made on first use,
// from the heap.
long allocationsLeft = -1;
void* systemMalloc = nullptr;

// A negative allocationsLeft switches the counting off. Set to 2, it lets two calls through and
// reaches 0; the third call gets null and sets it to -1, and the fourth succeeds again.
void* __cdecl FailingMalloc(std::size_t size) {
    if (allocationsLeft == 0) {
        allocationsLeft = -1;
        return nullptr;
    }
    if (allocationsLeft > 0) --allocationsLeft;
    return reinterpret_cast<void*(__cdecl*)(std::size_t)>(systemMalloc)(size);
}

class TranslateRun : public HostFixture {
protected:
    void SetUp() override {
        HostFixture::SetUp();
        // Index 1 belongs to Wall and Door, index 4 to Window; Beam's index 5 is left out on
        // purpose.
        WriteFile("tables\\office.aci", "Brick\t1\nGlass\t4\n");
        StartHost(kScene);
        ASSERT_TRUE(OpenChromabind());
        // The records outlive a test, so calls from an earlier one would otherwise be counted
        // here.
        openCalls.clear();
        extendedErrorReads = 0;
        openPatch_ =
            std::make_unique<ImportPatch>(PluginModule(), "comdlg32.dll", "GetOpenFileNameA",
                                          reinterpret_cast<void*>(&RecordingGetOpenFileName));
        errorPatch_ =
            std::make_unique<ImportPatch>(PluginModule(), "comdlg32.dll", "CommDlgExtendedError",
                                          reinterpret_cast<void*>(&CountingCommDlgExtendedError));
        ASSERT_TRUE(openPatch_->Applied() && errorPatch_->Applied());
        // The recording functions call through these pointers, so they must be set before the
        // first press.
        systemOpenDialog = openPatch_->Original();
        systemExtendedError = errorPatch_->Original();
    }

    void TearDown() override {
        // The patches go before the host is taken down, the reverse of the order in SetUp.
        openPatch_.reset();
        errorPatch_.reset();
        HostFixture::TearDown();
    }

    void PressTranslate() { Click(MainRollout(), kTranslate); }

    // The interface obtained for the button is given back before returning, so each call leaves
    // nothing held.
    bool TranslateChecked() {
        ICustButton* button = GetICustButton(GetDlgItem(MainRollout(), kTranslate));
        const bool checked = button->IsChecked() != 0;
        ReleaseICustButton(button);
        return checked;
    }

    // An empty string stands for a node without a material. The light Sun is not compared.
    void ExpectMaterials(const char* wall, const char* window, const char* beam, const char* door) {
        EXPECT_EQ(MaterialOf("Wall"), wall);
        EXPECT_EQ(MaterialOf("Window"), window);
        EXPECT_EQ(MaterialOf("Beam"), beam);
        EXPECT_EQ(MaterialOf("Door"), door);
    }

    // A run that ended early, or did nothing: the scene as it was, no undo step, and the
    // button let go all the same.
    void ExpectNothingChanged() {
        // Door had its Glass before the run; the other three start with nothing.
        ExpectMaterials("", "", "", "Glass");
        EXPECT_EQ(theHold.UndoCount(), 0u);
        EXPECT_FALSE(TranslateChecked());
    }

    std::string TablesFolder() { return Folder() + "\\tables"; }

    std::unique_ptr<ImportPatch> openPatch_;
    std::unique_ptr<ImportPatch> errorPatch_;
};

TEST_F(TranslateRun, ChosenTableSetsMaterialsAsOneUndoStep) {
    bool checkedDuringRun = false;
    DialogScript script;
    DialogAction choose;
    choose.fileName = "office.aci";  // a bare name: found in the starting folder
    choose.button = IDOK;
    // The click returns only after the run, so the pressed state in the middle of it has to be
    // read from inside the open dialog.
    choose.whileShown = [&](HWND) { checkedDuringRun = TranslateChecked(); };
    script.Then(choose).Press(IDOK);

    PressTranslate();

    const auto& shown = script.Shown();
    // Stops here if a dialog is missing, as the lines below index both entries.
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_FALSE(shown[0].messageBox);
    EXPECT_EQ(shown[0].fileType, "ACI Material Table (*.aci)");
    EXPECT_TRUE(shown[0].readOnlyBox);
    EXPECT_EQ(shown[1].caption, "Chromabind");
    // The one node is Beam, whose index has no entry. Door, which keeps its material, and the
    // light Sun are not counted.
    EXPECT_EQ(shown[1].text, "material of 1 node(s) could't be set!");
    EXPECT_EQ(shown[1].icon, BoxIcon::Information);
    EXPECT_EQ(shown[1].buttons, std::vector<int>{IDOK});

    ASSERT_EQ(openCalls.size(), 1u);
    const OpenDialogCall& call = openCalls[0];
    // 76 bytes is the 32-bit structure without its three newest members; with them it would be 88.
    EXPECT_EQ(call.passed.lStructSize, 76u);
    EXPECT_EQ(call.passed.hwndOwner, MainRollout());
    EXPECT_EQ(call.passed.hInstance, PluginModule());
    const char filter[] = "ACI Material Table (*.aci)\0*.aci\0";  // and the final zero
    // sizeof counts the zero the compiler adds: 26 characters, a zero, 5 characters, a zero and
    // the final one make 34, the length FilterList returns.
    EXPECT_EQ(call.filter, std::string(filter, sizeof filter));
    EXPECT_EQ(call.passed.lpstrCustomFilter, nullptr);
    EXPECT_EQ(call.passed.nFilterIndex, 0u);
    EXPECT_TRUE(call.fileNameStartedEmpty);
    EXPECT_EQ(call.passed.nMaxFile, 260u);
    EXPECT_NE(call.passed.lpstrFileTitle, nullptr);
    EXPECT_EQ(call.passed.nMaxFileTitle, 260u);
    EXPECT_EQ(call.initialDir, Host().GetDir(14));
    EXPECT_EQ(call.passed.lpstrTitle, nullptr);
    EXPECT_EQ(call.passed.Flags, static_cast<DWORD>(OFN_FILEMUSTEXIST));
    EXPECT_EQ(call.defaultExtension, "txt");
    EXPECT_EQ(call.passed.lpfnHook, nullptr);
    EXPECT_EQ(call.passed.lpTemplateName, nullptr);
    EXPECT_EQ(call.chosen, TablesFolder() + "\\office.aci");
    EXPECT_EQ(call.chosenTitle, "office.aci");
    // The extended error is of use only after the dialog returned false, so a successful choice
    // must not read it.
    EXPECT_EQ(extendedErrorReads, 0);

    ExpectMaterials("Brick", "Glass", "", "Glass");
    EXPECT_EQ(Window().Nodes().CellText(0, winhost::kMaterialColumn), "Brick");
    EXPECT_GE(Host().RedrawCount(), 1);
    const ProgressLog& progress = Host().Progress();
    ASSERT_EQ(progress.starts.size(), 1u);
    EXPECT_EQ(progress.starts[0].title, "Updating nodes ...");
    // The steps fit four nodes, each reported before it is handled: 0/4, 1/4, 2/4 and 3/4. So 100
    // is not reached, and the light is not among them.
    EXPECT_EQ(progress.Percents(), (std::vector<int>{0, 25, 50, 75}));
    EXPECT_TRUE(checkedDuringRun);
    EXPECT_FALSE(TranslateChecked());
    EXPECT_FALSE(Window().Status().Showing());
    EXPECT_FALSE(IsWindowVisible(Window().Status().ProgressBar()));
    // The host handles its waiting messages before the summary is looked for in the status bar.
    Pump();
    EXPECT_EQ(Window().Status().Text(),
              "Chromabind: 2 nodes changed; Edit > Undo Chromabind takes them back");
    // Kept in the build tree: the host after a run, with the panel open.
    EXPECT_TRUE(
        winhost::SaveScreenshot(Window().Window(), BesideTestProgram("host-translated.png")));

    ASSERT_EQ(theHold.UndoCount(), 1u);
    EXPECT_EQ(theHold.UndoLabel(), "Chromabind");
    // SendMessage returns after the command has been handled, so the scene can be compared
    // straight away. One undo must take back both nodes, and the list's material column must
    // follow.
    SendMessageA(Window().Window(), WM_COMMAND, winhost::kUndoCommand, 0);
    ExpectMaterials("", "", "", "Glass");
    EXPECT_EQ(Window().Nodes().CellText(0, winhost::kMaterialColumn), "");
    SendMessageA(Window().Window(), WM_COMMAND, winhost::kRedoCommand, 0);
    ExpectMaterials("Brick", "Glass", "", "Glass");
}

// Memory running out at any allocation of the run ends it with one error box and
// changes nothing; the host's loop goes on, and a run with memory to spare succeeds.
TEST_F(TranslateRun, RunningOutOfMemoryAnywhereEndsTheRunWithAnErrorBox) {
    // Only the plug-in's import of malloc is replaced; the test's own allocations do not pass
    // through FailingMalloc and cannot use up the count.
    ImportPatch mallocPatch(PluginModule(), "msvcrt.dll", "malloc",
                            reinterpret_cast<void*>(&FailingMalloc));
    ASSERT_TRUE(mallocPatch.Applied());
    systemMalloc = mallocPatch.Original();
    // A name past the short-string size, so that reading the table allocates too; not in
    // the library, which without verbose is passed over without a question.
    WriteFile("tables\\office.aci", "Brick\t1\nGlass\t4\nA material named at length\t5\n");
    Utility().translator.options.verbose = 0;
    bool ranToTheEnd = false;
    long failures = 0;
    // Each round lets one more allocation succeed, so the failure moves through the run: with 0
    // allowed the first one fails, with 1 the second. The loop ends at the first run that
    // finishes, and the limit of 200 keeps it finite if none does.
    for (long allowed = 0; !ranToTheEnd && allowed < 200; ++allowed) {
        SCOPED_TRACE("allocations allowed: " + std::to_string(allowed));
        DialogScript script;
        script.ChooseFile("office.aci").Press(IDOK);
        allocationsLeft = allowed;
        PressTranslate();
        // A run may end with some of its count unused; switching it off keeps that remainder from
        // failing an allocation outside the run.
        allocationsLeft = -1;

        const auto& shown = script.Shown();
        ASSERT_FALSE(shown.empty());
        // The last box tells the two endings apart: any text but this one means the run went
        // through.
        ranToTheEnd = shown.back().text != "Out of memory!";
        if (ranToTheEnd) break;
        ++failures;
        EXPECT_EQ(shown.back().caption, "Chromabind");
        EXPECT_EQ(shown.back().icon, BoxIcon::Error);
        EXPECT_EQ(shown.back().buttons, std::vector<int>{IDOK});
        for (const ShownDialog& dialog : shown) EXPECT_FALSE(dialog.unexpected);
        ExpectNothingChanged();
        // A failure in the middle must still close what was opened: no hold stays open, and each
        // progress start has its end. The progress counts add up over the rounds.
        EXPECT_FALSE(theHold.Holding());
        EXPECT_EQ(Host().Progress().starts.size(),
                  static_cast<std::size_t>(Host().Progress().ends));
    }
    EXPECT_TRUE(ranToTheEnd);
    // More than two failing rounds show that the failures struck at several places and the loop
    // did not end at once.
    EXPECT_GT(failures, 2);
    ExpectMaterials("Brick", "Glass", "", "Glass");
    // The one undo step comes from the last, successful run; each failed round was checked to
    // leave none.
    EXPECT_EQ(theHold.UndoCount(), 1u);
    EXPECT_FALSE(TranslateChecked());
}

TEST_F(TranslateRun, FileSaveWritesTheNewMaterials) {
    DialogScript script;
    script.ChooseFile("office.aci").Press(IDOK);
    PressTranslate();
    SendMessageA(Window().Window(), WM_COMMAND, winhost::kSaveCommand, 0);

    // The scene is read afresh from disk, so the checks see what was written and not the host's
    // own nodes.
    scenejson::SceneReadResult saved = scenejson::ReadSceneFile(Folder() + "\\scene.json");
    ASSERT_TRUE(saved) << saved.error;
    // The std::string makes this a comparison of text rather than of two pointers.
    EXPECT_EQ(saved.scene->FindNode("Wall")->AssignedMtl()->GetName(), std::string("Brick"));
    EXPECT_EQ(saved.scene->FindNode("Beam")->AssignedMtl(), nullptr);
}

TEST_F(TranslateRun, CancelledDialogEndsTheRunQuietly) {
    DialogScript script;
    script.Press(IDCANCEL);
    PressTranslate();

    ASSERT_EQ(script.Shown().size(), 1u);
    EXPECT_FALSE(script.Shown()[0].messageBox);
    ASSERT_EQ(openCalls.size(), 1u);
    EXPECT_FALSE(openCalls[0].result);
    // The dialog returns false both for a cancel and for a failure, and only the extended error,
    // zero after a cancel, tells which. One read shows that the plug-in asked, and no box
    // followed.
    EXPECT_EQ(extendedErrorReads, 1);
    ExpectNothingChanged();
}

TEST_F(TranslateRun, QuestionsAreAskedAndNoStopsBeforeAnyChange) {
    // Two faults in one table: Brick and Steel both claim index 1, and Marble is not in the
    // scene's library. Each raises a question of its own, in this order.
    const std::string table = WriteFile("tables\\bad.aci", "Brick\t1\nSteel\t1\nMarble\t4\n");
    DialogScript script;
    script.ChooseFile(table).Press(IDYES).Press(IDNO);
    PressTranslate();

    const auto& shown = script.Shown();
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[1].text, "Material index 1 already defined\nContinue?");
    EXPECT_EQ(shown[2].text, "1 material(s) in your file are not defined in library!\nContinue?");
    for (std::size_t i = 1; i < 3; ++i) {
        EXPECT_EQ(shown[i].caption, "Chromabind");
        EXPECT_EQ(shown[i].icon, BoxIcon::Question);
        EXPECT_EQ(shown[i].buttons, (std::vector<int>{IDYES, IDNO}));
    }
    // The first answer was yes, so this also shows that going on past one question changes nothing
    // before the next is settled.
    ExpectNothingChanged();
}

TEST_F(TranslateRun, EscapeAsTheRunStartsCancelsItBeforeTheFirstNode) {
    // Marble is the only fault, so there is one question, and answering it is the last step before
    // the nodes.
    const std::string table = WriteFile("tables\\missing.aci", "Brick\t1\nGlass\t4\nMarble\t5\n");
    DialogScript script;
    DialogAction yes;
    yes.button = IDYES;
    // Pressed as the run starts on its nodes.
    yes.postMessage = WM_KEYDOWN;
    // The key is posted rather than sent, so it waits in the main window's queue until messages
    // are next taken from there.
    yes.postTo = Window().Window();
    yes.postWParam = VK_ESCAPE;
    script.ChooseFile(table).Then(yes);
    PressTranslate();

    ASSERT_EQ(script.Shown().size(), 2u);
    EXPECT_EQ(script.Shown()[1].text,
              "1 material(s) in your file are not defined in library!\nContinue?");
    // Progress was started and ended although no node was changed, so the cancel came inside the
    // run and not before it.
    EXPECT_EQ(Host().Progress().starts.size(), 1u);
    EXPECT_EQ(Host().Progress().ends, 1);
    ExpectNothingChanged();
}

class MissingLibraryFolderRun : public HostFixture {};

TEST_F(MissingLibraryFolderRun, IsToldInTheStatusBarAsTheDialogOpens) {
    StartHost(R"({"materialLibraryDir": "no such folder", "materials": ["Brick"],
                 "root": {"children": [{"name": "Wall", "object": "geometry", "wire": "#FC0000"}]}})");
    ASSERT_TRUE(OpenChromabind());
    std::string statusWhileOpen;
    DialogScript script;
    DialogAction cancel;
    // Read while the dialog is open, to show that the notice is already there then and not only
    // after the run.
    cancel.whileShown = [&](HWND) { statusWhileOpen = Window().Status().Text(); };
    script.Then(cancel);
    Click(MainRollout(), kTranslate);

    ASSERT_EQ(script.Shown().size(), 1u);
    const std::string expected = "The material-library folder " + Folder() +
                                 "\\no such folder does not exist; the dialog starts in the "
                                 "scene's folder";
    EXPECT_EQ(statusWhileOpen, expected);
    // The notice names the scene's folder, and the dialog must really start in it.
    EXPECT_EQ(script.Shown()[0].folder, Folder());
    EXPECT_EQ(Window().Status().Text(), expected) << "a cancelled run leaves it";
}

// The counterpart of the test above: SetUp wrote office.aci into the tables folder, so the folder
// named by the scene exists.
TEST_F(TranslateRun, AnExistingMaterialLibraryFolderIsNotMentioned) {
    DialogScript script;
    DialogAction cancel;
    std::string statusWhileOpen;
    cancel.whileShown = [&](HWND) { statusWhileOpen = Window().Status().Text(); };
    script.Then(cancel);
    PressTranslate();
    EXPECT_EQ(statusWhileOpen.find("material-library"), std::string::npos) << statusWhileOpen;
}

class EmptyLibraryRun : public HostFixture {};

TEST_F(EmptyLibraryRun, ErrorBoxComesBeforeAnyDialog) {
    StartHost(R"({"materials": [], "root": {"children": [
        {"name": "Wall", "object": "geometry", "wire": "#FC0000"}]}})");
    ASSERT_TRUE(OpenChromabind());
    DialogScript script;
    script.Press(IDOK);
    Click(MainRollout(), kTranslate);

    // The error box is the single entry, so no open dialog came before or after it.
    ASSERT_EQ(script.Shown().size(), 1u);
    const ShownDialog& box = script.Shown()[0];
    EXPECT_FALSE(box.unexpected);
    EXPECT_EQ(box.caption, "Chromabind");
    EXPECT_EQ(box.text, "No material defined in scene library!");
    EXPECT_EQ(box.icon, BoxIcon::Error);
    EXPECT_EQ(box.buttons, std::vector<int>{IDOK});
}

}  // namespace
