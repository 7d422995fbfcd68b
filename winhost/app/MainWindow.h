#pragma once
// The host application's main window: the scene's nodes on the left, the utility
// command panel on the right, the status bar with the progress display below, and the
// File and Edit menus.
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "winhost/app/FocusOrder.h"
#include "winhost/app/MessagesPane.h"
#include "winhost/app/HostScenes.h"
#include "winhost/app/NodeView.h"
#include "winhost/app/RollupPanel.h"
#include "winhost/app/RunReport.h"
#include "winhost/app/SceneDocument.h"
#include "winhost/app/StatusBar.h"
#include "winhost/app/UtilityPanel.h"
#include "winhost/app/WinHost.h"

namespace scene {
class Scene;
}
namespace scenejson {
class SceneRecord;
}

namespace winhost {

class PluginLibrary;

enum MenuCommand {
    kSaveCommand = 40001,
    kExitCommand,
    kUndoCommand,
    kRedoCommand,
    kSaveAsCommand,
    kOpenCommand,
    kExportCommand,
    kMessagesCommand
};

class MainWindow {
public:
    // openedPath is the full path the scene was read from; File > Save writes the scene
    // file there, or beside it for a drawing, until File > Save As picks another.
    // record: what a scene file held, for File > Save to keep its bytes.
    MainWindow(scene::Scene& scene, std::string openedPath,
               std::shared_ptr<const scenejson::SceneRecord> record = nullptr);
    // Shows what the host opened, kept where SavePathFor says; its note, when it has one,
    // is what the status bar says first, in place of the scene's summary.
    explicit MainWindow(const HostOpened& opened);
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
    MessagesPane& Messages() { return messages_; }
    // Adds a line to the messages, which the status bar counts.
    void Note(const std::string& text);
    // View > Messages: shows or hides the messages pane.
    void ToggleMessages();

    bool Undo();
    bool Redo();
    bool Save();
    bool SaveAs();
    SceneDocument& Document() { return document_; }
    // The library file (--materials) the host was started with, which File > Open gives
    // to what it reads, as at the start; none by default.
    void UseMaterials(const std::string& materialsPath) { materialsPath_ = FullPath(materialsPath); }
    // Reads the scene file or drawing at path, asking for the library of a drawing that
    // has none; on success the window closes without a question about its changes (the
    // caller asked) and the program shows the new scene (TakeOpened). An error box and
    // false otherwise.
    bool OpenFile(const std::string& path);
    // What File > Open read; its scene is none when nothing was opened.
    HostOpened TakeOpened();
    // Writes the scene as glTF (.glb or .gltf); an error box and false when it cannot.
    bool Export(const std::string& path);

    // Runs the message loop until the window is closed; the program's exit code.
    int Run();
    // Accelerators, the keyboard's way round the window and through the rollouts; true
    // when the message is used.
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
    bool NavigationKey(const MSG& message);
    void UtilityOpenedOrClosed(bool opened);
    void ProgressStartedOrEnded(bool started);
    void ReportRun();
    // A save or export that failed: its error in the messages, the status naming the file.
    void WriteFailed(const char* doing, const std::string& path, const std::string& error);
    void UpdateTitle();
    void LimitSize(MINMAXINFO& limits);
    bool Saved(SaveOutcome outcome, const char* done);

    scene::Scene& scene_;
    std::string materialsPath_;
    std::string firstNote_;
    std::vector<std::string> readingNotes_;
    HostOpened opened_;
    SceneDocument document_;
    HWND window_ = nullptr;
    HACCEL accelerators_ = nullptr;
    bool quitOnDestroy_ = false;
    // The window closes for File > Open, whose question about the changes came first.
    bool leaving_ = false;
    RollupPanel panel_;
    StatusBar status_;
    NodeView nodes_;
    MessagesPane messages_;
    WinHost host_;
    UtilityPanel utilities_;
    FocusOrder focus_;
    // Where the focus was when the window was last left, for its return.
    HWND lastFocus_ = nullptr;
    RunReport run_;
};

}  // namespace winhost
