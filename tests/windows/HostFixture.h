#pragma once
// A host application window with the plug-in loaded and a scene read from a file of the
// test's own folder, as chromabind-host.exe sets them up.
#include <windows.h>

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>

#include "scene/Scene.h"
#include "tests/support/RecordingHost.h"
#include "winhost/app/MainWindow.h"
#include "winhost/app/PluginLoader.h"

class TranslatorUtility;

class HostFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes a file in the test's folder; its full path.
    std::string WriteFile(const std::string& name, const std::string& text);
    std::string Folder() const { return folder_; }

    // Writes the scene file, reads it and shows it in a new host window with the
    // plug-in's utilities listed.
    void StartHost(const std::string& sceneJson);
    // Shows a scene built in code, as if read from scene.json in the test's folder.
    void StartHost(std::unique_ptr<scene::Scene> scene);
    // Shows what the host opened, as the program shows it, in place of any window before.
    void StartHost(winhost::HostOpened opened);
    bool OpenChromabind();

    winhost::MainWindow& Window() { return *window_; }
    scene::Scene& CurrentScene() { return *scene_; }
    // The host the plug-in is given: the window's own, recorded and scriptable.
    RecordingHost& Host() { return *host_; }
    HMODULE PluginModule() const { return plugin_->Module(); }
    // The main rollout and the About rollout of the open utility.
    HWND MainRollout();
    HWND AboutRollout();
    // The plug-in's utility object, as the descriptor hands it out.
    TranslatorUtility& Utility();
    std::string MaterialOf(const std::string& node);
    void Click(HWND panel, int control);
    // The host's message loop for a while, its keyboard handling included.
    void Pump(DWORD milliseconds = 60);
    // A key pressed through the input queue, then the loop until it is handled.
    void Press(WORD key, std::initializer_list<WORD> modifiers = {});

private:
    std::string folder_;
    std::unique_ptr<scene::Scene> scene_;
    std::unique_ptr<winhost::PluginLibrary> plugin_;
    std::unique_ptr<winhost::MainWindow> window_;
    std::unique_ptr<RecordingHost> host_;
};
