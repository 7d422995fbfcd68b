#pragma once
// The host application's main window: the scene's nodes on the left, the utility
// command panel on the right, the status bar with the progress display below, and the
// File and Edit menus.
#include <windows.h>

#include <string>

#include "winhost/app/NodeView.h"
#include "winhost/app/RollupPanel.h"
#include "winhost/app/StatusBar.h"
#include "winhost/app/UtilityPanel.h"
#include "winhost/app/WinHost.h"

namespace scene {
class Scene;
}

namespace winhost {

class PluginLibrary;

enum MenuCommand { kSaveCommand = 40001, kExitCommand, kUndoCommand, kRedoCommand };

class MainWindow {
public:
    // scenePath is where File > Save writes the scene.
    MainWindow(scene::Scene& scene, std::string scenePath);
    ~MainWindow();
    MainWindow(const MainWindow&) = delete;
    MainWindow& operator=(const MainWindow&) = delete;

    bool Create(int showCommand);
    void ShowUtilities(const PluginLibrary& plugin);
    HWND Window() const { return window_; }

    WinHost& Host() { return host_; }
    RollupPanel& Panel() { return panel_; }
    NodeView& Nodes() { return nodes_; }
    StatusBar& Status() { return status_; }
    UtilityPanel& Utilities() { return utilities_; }

    bool Undo();
    bool Redo();
    bool Save();

    // Runs the message loop until the window is closed; the program's exit code.
    int Run();
    // Accelerators and keyboard navigation of the rollouts; true when the message is used.
    bool PreTranslate(MSG& message);

private:
    // The window class, registered by the first window of the process.
    static bool RegisterClassOnce(HINSTANCE instance);
    static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
    bool OnCommand(int id, int code, HWND from);
    void Layout();
    void UpdateEditMenu(HMENU menu);
    void ShowSceneSummary();

    scene::Scene& scene_;
    std::string scenePath_;
    HWND window_ = nullptr;
    HACCEL accelerators_ = nullptr;
    bool quitOnDestroy_ = false;
    RollupPanel panel_;
    StatusBar status_;
    NodeView nodes_;
    WinHost host_;
    UtilityPanel utilities_;
};

}  // namespace winhost
