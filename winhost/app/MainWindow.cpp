#include "winhost/app/MainWindow.h"

#include <utility>

#include "host/Hold.h"
#include "scene/Scene.h"
#include "scene/SceneFile.h"
#include "winhost/app/PluginLoader.h"
#include "winhost/app/WindowObject.h"

namespace winhost {

namespace {

const char kClassName[] = "ChromabindHostWindow";
constexpr int kCommandPanelWidth = 200;
constexpr int kUtilityListHeight = 72;

HMENU BuildMenu() {
    HMENU file = CreatePopupMenu();
    AppendMenuA(file, MF_STRING, kSaveCommand, "&Save\tCtrl+S");
    AppendMenuA(file, MF_SEPARATOR, 0, nullptr);
    AppendMenuA(file, MF_STRING, kExitCommand, "E&xit");
    HMENU edit = CreatePopupMenu();
    AppendMenuA(edit, MF_STRING, kUndoCommand, "&Undo\tCtrl+Z");
    AppendMenuA(edit, MF_STRING, kRedoCommand, "&Redo\tCtrl+Y");
    HMENU bar = CreateMenu();
    AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), "&File");
    AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(edit), "&Edit");
    return bar;
}

HACCEL BuildAccelerators() {
    ACCEL keys[] = {{FVIRTKEY | FCONTROL, 'S', kSaveCommand},
                    {FVIRTKEY | FCONTROL, 'Z', kUndoCommand},
                    {FVIRTKEY | FCONTROL, 'Y', kRedoCommand}};
    return CreateAcceleratorTableA(keys, 3);
}

std::string FileName(const std::string& path) {
    const auto slash = path.find_last_of("\\/");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

MainWindow::MainWindow(scene::Scene& scene, std::string scenePath)
    : scene_(scene),
      scenePath_(std::move(scenePath)),
      host_(scene, panel_, status_, [this] { nodes_.Refresh(); }),
      utilities_(host_) {}

MainWindow::~MainWindow() {
    if (window_) DestroyWindow(window_);
    if (accelerators_) DestroyAcceleratorTable(accelerators_);
}

bool MainWindow::RegisterClassOnce(HINSTANCE instance) {
    static const bool registered = [instance] {
        WNDCLASSEXA main = {};
        main.cbSize = sizeof main;
        main.lpfnWndProc = &MainWindow::Proc;
        main.hInstance = instance;
        main.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
        main.hIcon = LoadIconA(nullptr, reinterpret_cast<LPCSTR>(IDI_APPLICATION));
        main.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        main.lpszClassName = kClassName;
        return RegisterClassExA(&main) != 0;
    }();
    return registered;
}

bool MainWindow::Create(int showCommand) {
    HINSTANCE instance = GetModuleHandleA(nullptr);
    if (!RegisterClassOnce(instance)) return false;
    const std::string title = "Chromabind host - " + FileName(scenePath_);
    window_ = CreateWindowExA(0, kClassName, title.c_str(), WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN,
                              40, 40, 820, 600, nullptr, BuildMenu(), instance, this);
    if (!window_) return false;
    accelerators_ = BuildAccelerators();
    if (!nodes_.Create(window_) || !utilities_.Create(window_) || !panel_.Create(window_) ||
        !status_.Create(window_)) {
        return false;
    }
    nodes_.ShowScene(scene_);
    ShowSceneSummary();
    Layout();
    ShowWindow(window_, showCommand);
    UpdateWindow(window_);
    return true;
}

void MainWindow::ShowUtilities(const PluginLibrary& plugin) {
    utilities_.SetUtilities(plugin.Utilities());
}

void MainWindow::ShowSceneSummary() {
    status_.SetText(std::to_string(nodes_.RowCount()) + " nodes, " +
                    std::to_string(scene_.Library().Size()) + " materials");
}

bool MainWindow::Undo() {
    if (!theHold.Undo()) return false;
    nodes_.Refresh();
    status_.SetText("Undone");
    return true;
}

bool MainWindow::Redo() {
    if (!theHold.Redo()) return false;
    nodes_.Refresh();
    status_.SetText("Redone");
    return true;
}

bool MainWindow::Save() {
    const scene::SceneWriteResult written = scene::WriteSceneFile(scene_, scenePath_);
    if (!written) {
        MessageBoxA(window_, written.error.Text().c_str(), "Chromabind host", MB_OK | MB_ICONERROR);
        return false;
    }
    status_.SetText("Saved " + FileName(scenePath_));
    return true;
}

int MainWindow::Run() {
    quitOnDestroy_ = true;
    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        if (PreTranslate(message)) continue;
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    return static_cast<int>(message.wParam);
}

bool MainWindow::PreTranslate(MSG& message) {
    if (window_ && TranslateAcceleratorA(window_, accelerators_, &message)) return true;
    return panel_.IsPageMessage(message);
}

void MainWindow::Layout() {
    RECT client;
    GetClientRect(window_, &client);
    status_.Layout();
    RECT bar;
    GetWindowRect(status_.Window(), &bar);
    const int bottom = client.bottom - (bar.bottom - bar.top);
    const int panelLeft = client.right - kCommandPanelWidth;
    MoveWindow(nodes_.Window(), 0, 0, panelLeft - 2, bottom, TRUE);
    MoveWindow(utilities_.ListWindow(), panelLeft, 0, kCommandPanelWidth, kUtilityListHeight, TRUE);
    MoveWindow(panel_.Window(), panelLeft, kUtilityListHeight + 2, kCommandPanelWidth,
               bottom - kUtilityListHeight - 2, TRUE);
}

void MainWindow::UpdateEditMenu(HMENU menu) {
    const std::string undo = theHold.UndoCount() ? "&Undo " + theHold.UndoLabel() : "&Undo";
    ModifyMenuA(menu, kUndoCommand, MF_BYCOMMAND | MF_STRING, kUndoCommand,
                (undo + "\tCtrl+Z").c_str());
    EnableMenuItem(menu, kUndoCommand,
                   MF_BYCOMMAND | (theHold.UndoCount() ? MF_ENABLED : MF_GRAYED));
    EnableMenuItem(menu, kRedoCommand,
                   MF_BYCOMMAND | (theHold.RedoCount() ? MF_ENABLED : MF_GRAYED));
}

bool MainWindow::OnCommand(int id, int code, HWND from) {
    if (from) return utilities_.OnCommand(from, code);
    switch (id) {
    case kSaveCommand:
        Save();
        return true;
    case kExitCommand:
        PostMessageA(window_, WM_CLOSE, 0, 0);
        return true;
    case kUndoCommand:
        Undo();
        return true;
    case kRedoCommand:
        Redo();
        return true;
    default:
        return false;
    }
}

LRESULT MainWindow::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_SIZE:
        if (status_.Window()) Layout();
        return 0;
    case WM_COMMAND:
        if (OnCommand(LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HWND>(lParam))) return 0;
        break;
    case WM_NOTIFY: {
        LRESULT result = 0;
        if (nodes_.OnNotify(*reinterpret_cast<const NMHDR*>(lParam), result)) return result;
        break;
    }
    case WM_INITMENUPOPUP:
        UpdateEditMenu(reinterpret_cast<HMENU>(wParam));
        return 0;
    case WM_CLOSE:
        // The open utility ends editing while its rollouts still exist.
        utilities_.CloseUtility();
        DestroyWindow(window_);
        return 0;
    case WM_DESTROY:
        utilities_.CloseUtility();
        window_ = nullptr;
        if (quitOnDestroy_) PostQuitMessage(0);
        return 0;
    default:
        break;
    }
    return DefWindowProcA(window_, message, wParam, lParam);
}

LRESULT CALLBACK MainWindow::Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = WindowObject<MainWindow>(window, message, lParam);
    if (!self || !self->window_) {
        if (self && message == WM_NCCREATE) self->window_ = window;
        return DefWindowProcA(window, message, wParam, lParam);
    }
    return self->Handle(message, wParam, lParam);
}

}  // namespace winhost
