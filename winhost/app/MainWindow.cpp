/*
 * Builds the host's main window around one scene and runs it until it closes. Create makes the
 * frame and its panes, Run pumps messages, and PreTranslate offers each one to the accelerators,
 * the focus keys and the rollouts before it is dispatched. Proc hands messages to Handle, which
 * routes commands to the document, the utilities and the panes. Opening another file stores it in
 * opened_ and closes this window; the caller takes it with TakeOpened once Run has returned.
 */
#include "winhost/app/MainWindow.h"

#include <algorithm>
#include <new>
#include <utility>

#include "gltf/WriteOptions.h"
#include "host/Hold.h"
#include "scene/Scene.h"
#include "scenejson/SceneFile.h"
#include "winhost/app/HostScenes.h"
#include "winhost/app/LibraryChoice.h"
#include "winhost/app/PluginLoader.h"
#include "winhost/app/SceneFileDialogs.h"
#include "winhost/app/WindowObject.h"

namespace winhost {

namespace {

const char kClassName[] = "ChromabindHostWindow";
constexpr int kCommandPanelWidth = 200;
constexpr int kUtilityListHeight = 72;
constexpr int kPanelGap = 2;
// The narrowest node list the window keeps beside the command panel.
constexpr int kMinimumNodeListWidth = 240;
// Posted once a progress display has ended: the run's undo step is in place by then.
constexpr UINT kRunEndedMessage = WM_APP + 1;

// The bar owns the popups, and the window destroys the bar with itself. The key names after the
// tab are only text: the keys work through BuildAccelerators, so change both together.
HMENU BuildMenu() {
    HMENU file = CreatePopupMenu();
    AppendMenuA(file, MF_STRING, kOpenCommand, "&Open...\tCtrl+O");
    AppendMenuA(file, MF_STRING, kSaveCommand, "&Save\tCtrl+S");
    AppendMenuA(file, MF_STRING, kSaveAsCommand, "Save &As...\tCtrl+Shift+S");
    AppendMenuA(file, MF_STRING, kExportCommand, "&Export glTF...");
    AppendMenuA(file, MF_SEPARATOR, 0, nullptr);
    AppendMenuA(file, MF_STRING, kExitCommand, "E&xit");
    HMENU edit = CreatePopupMenu();
    AppendMenuA(edit, MF_STRING, kUndoCommand, "&Undo\tCtrl+Z");
    AppendMenuA(edit, MF_STRING, kRedoCommand, "&Redo\tCtrl+Y");
    HMENU view = CreatePopupMenu();
    AppendMenuA(view, MF_STRING, kMessagesCommand, "&Messages\tCtrl+M");
    HMENU bar = CreateMenu();
    AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), "&File");
    AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(edit), "&Edit");
    AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(view), "&View");
    return bar;
}

// Modifiers must match exactly, so Ctrl+S and Ctrl+Shift+S are separate entries. FVIRTKEY makes
// the letter a virtual key, the same with Caps Lock on. The destructor frees the table.
HACCEL BuildAccelerators() {
    ACCEL keys[] = {{FVIRTKEY | FCONTROL, 'S', kSaveCommand},
                    {FVIRTKEY | FCONTROL | FSHIFT, 'S', kSaveAsCommand},
                    {FVIRTKEY | FCONTROL, 'Z', kUndoCommand},
                    {FVIRTKEY | FCONTROL, 'Y', kRedoCommand},
                    {FVIRTKEY | FCONTROL, 'O', kOpenCommand},
                    {FVIRTKEY | FCONTROL, 'M', kMessagesCommand}};
    return CreateAcceleratorTableA(keys, static_cast<int>(sizeof keys / sizeof keys[0]));
}

// "&Undo Chromabind\tCtrl+Z", or the bare command when there is no step.
std::string EditItem(const char* command, const std::string& label, const char* keys) {
    return std::string(command) + (label.empty() ? "" : " " + label) + "\t" + keys;
}

}  // namespace

MainWindow::MainWindow(scene::Scene& scene, std::string openedPath,
                       std::shared_ptr<const scenejson::SceneRecord> record)
    : scene_(scene),
      document_(scene, std::move(openedPath), std::move(record)),
      host_(scene, panel_, status_, [this] { nodes_.Refresh(); }),
      utilities_(host_),
      focus_(nodes_, messages_, utilities_, panel_) {
    utilities_.OnOpenOrClose([this](bool opened) { UtilityOpenedOrClosed(opened); });
    document_.OnWriteError([this](const std::string& path, const std::string& error) {
        WriteFailed("Saving ", path, error);
    });
    status_.OnProgress([this](bool started) { ProgressStartedOrEnded(started); });
}

// Needs a successful read, since the scene pointer is dereferenced here; WinMain and OpenFile test
// read first. The notes are only kept: the panes that show them are made in Create.
MainWindow::MainWindow(const HostOpened& opened)
    : MainWindow(*opened.read.scene, opened.path, opened.read.record) {
    firstNote_ = opened.note;
    readingNotes_ = opened.notes;
}

MainWindow::~MainWindow() {
    // Still set when the window was not closed through its messages, as after a screenshot or a
    // failed Create. WM_DESTROY then runs through Handle while the members still exist.
    if (window_) DestroyWindow(window_);
    if (accelerators_) DestroyAcceleratorTable(accelerators_);
}

// The static registers the class on the first call only. File > Open makes another MainWindow in
// the same process, and registering the same name twice would fail. Later calls get the first
// result, a failure included.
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

// Creates the frame hidden, fills and lays it out, and shows it last. A false return may leave
// window_ set; the destructor then destroys it.
bool MainWindow::Create(int showCommand) {
    HINSTANCE instance = GetModuleHandleA(nullptr);
    if (!RegisterClassOnce(instance)) return false;
    window_ = CreateWindowExA(0, kClassName, "", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN,
                              40, 40, 820, 600, nullptr, BuildMenu(), instance, this);
    if (!window_) return false;
    accelerators_ = BuildAccelerators();
    if (!nodes_.Create(window_) || !messages_.Create(window_) || !utilities_.Create(window_) ||
        !panel_.Create(window_) || !status_.Create(window_)) {
        return false;
    }
    // Needs the messages pane and the status bar, so it waits for the creation above.
    for (const std::string& note : readingNotes_) Note(note);
    nodes_.ShowScene(scene_);
    UpdateTitle();
    ShowSceneSummary();
    // Replaces the summary just set, so the two must stay in this order.
    if (!firstNote_.empty()) status_.SetText(firstNote_);
    Layout();
    ShowWindow(window_, showCommand);
    UpdateWindow(window_);
    return true;
}

void MainWindow::ShowUtilities(const PluginLibrary& plugin) {
    utilities_.SetUtilities(plugin.Utilities());
}

void MainWindow::ShowSceneSummary() {
    status_.SetText(Grouped(nodes_.RowCount()) + " nodes, " +
                    std::to_string(scene_.Library().Size()) + " materials");
}

bool MainWindow::Undo() {
    // Read first: once the step is undone, the top of the undo stack is another one.
    const std::string label = theHold.UndoLabel();
    if (!document_.Undo()) return false;
    nodes_.Refresh();
    status_.SetText("Undone: " + label);
    UpdateTitle();
    return true;
}

bool MainWindow::Redo() {
    const std::string label = theHold.RedoLabel();
    if (!document_.Redo()) return false;
    nodes_.Refresh();
    status_.SetText("Redone: " + label);
    UpdateTitle();
    return true;
}

bool MainWindow::Save() { return Saved(document_.Save(window_), "Saved "); }

bool MainWindow::SaveAs() { return Saved(document_.SaveAs(window_), "Saved as "); }

// Turns a save's outcome into status text and a yes or no. An outcome other than Saved or Declined
// leaves the text alone, so the failure that WriteFailed reported during the save stays readable.
bool MainWindow::Saved(SaveOutcome outcome, const char* done) {
    if (outcome == SaveOutcome::Saved) {
        status_.SetText(done + FileNameOf(document_.Path()));
        UpdateTitle();
    } else if (outcome == SaveOutcome::Declined) {
        status_.SetText("Nothing saved; File > Save As saves under another name");
    }
    return outcome == SaveOutcome::Saved;
}

// Reads the file while this window still stands, so after a failed read the current scene simply
// stays open. True means that the new scene waits in opened_ and this window is about to close;
// WinMain then shows the scene in a new one.
bool MainWindow::OpenFile(const std::string& path) {
    HostOpened opened = OpenForHost(path, materialsPath_);
    if (!opened.read) {
        MessageBoxA(window_, opened.read.error.Text().c_str(), "Chromabind host", MB_OK | MB_ICONERROR);
        return false;
    }
    ChooseDrawingLibrary(window_, opened);
    opened_ = std::move(opened);
    // The changes of this document were asked about before the file was picked.
    leaving_ = true;
    // Posted, so the menu command that led here returns before the window is destroyed.
    PostMessageA(window_, WM_CLOSE, 0, 0);
    return true;
}

void MainWindow::Note(const std::string& text) {
    messages_.Add(text);
    status_.SetNotes(messages_.CountText());
}

// The box that follows goes when it is answered; the pane keeps what it said.
void MainWindow::WriteFailed(const char* doing, const std::string& path, const std::string& error) {
    Note(error);
    status_.SetText(doing + FileNameOf(path) + " failed");
}

void MainWindow::ToggleMessages() {
    messages_.Show(!messages_.Visible());
    Layout();
    // The focus does not stay in a pane that is gone.
    if (!messages_.Visible() && GetFocus() == messages_.Window()) SetFocus(nodes_.Window());
}

// Leaves an empty HostOpened behind. Without a File > Open the result is empty too, its read tests
// false, and WinMain ends its loop on that.
HostOpened MainWindow::TakeOpened() { return std::exchange(opened_, HostOpened{}); }

bool MainWindow::Export(const std::string& path) {
    std::string error;
    // A scene whose file does not fit this 32-bit process's memory is refused with a box;
    // the exception would otherwise end the host inside its window procedure.
    try {
        // With the command's defaults: a node per layer, blocks kept once, flat normals.
        error = scenefiles::WriteAnyScene(scene_, path, nullptr, gltf::WriteOptions{}).Text();
    } catch (const std::bad_alloc&) {
        error = path + ": not enough memory to write the scene";
    }
    if (!error.empty()) {
        WriteFailed("Exporting ", path, error);
        MessageBoxA(window_, error.c_str(), "Chromabind host", MB_OK | MB_ICONERROR);
        return false;
    }
    status_.SetText("Exported " + FileNameOf(path));
    return true;
}

void MainWindow::UpdateTitle() {
    SetWindowTextA(window_, ("Chromabind host - " + document_.TitleName()).c_str());
}

// The end is posted, not reported at once: Translate ends the display before it accepts its undo
// group, so the label on the stack would still be the previous step's. Translate returns to a
// message loop only after the group is accepted.
void MainWindow::ProgressStartedOrEnded(bool started) {
    if (started) {
        run_.Start(scene_);
    } else {
        PostMessageA(window_, kRunEndedMessage, 0, 0);
    }
}

void MainWindow::ReportRun() {
    RunOutcome outcome;
    outcome.changed = run_.Changed(scene_);
    // A run that changed nothing leaves no step: the label on the stack is an older one.
    if (outcome.changed > 0) outcome.undoLabel = theHold.UndoLabel();
    outcome.name = !outcome.undoLabel.empty() ? outcome.undoLabel : utilities_.CurrentName();
    outcome.cancelled = status_.Cancelled();
    // Translate asks for a cancel once per node, so the polls answered before the cancel count the
    // nodes handled.
    outcome.handled = status_.PollsBeforeCancel();
    outcome.total = MaterialTakers(scene_);
    const std::string summary = Summary(outcome);
    status_.SetText(summary);
    Note(summary);
    UpdateTitle();
}

// Pumps until WM_QUIT, which WM_DESTROY posts only when quitOnDestroy_ was set here. A window
// destroyed without Run leaves no quit message for a later loop.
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

// True means the message is used up and must not be dispatched. Tab has to reach FocusOrder before
// a rollout's dialog can keep it among its own controls. Messages for windows outside this one,
// such as a message box, pass untouched.
bool MainWindow::PreTranslate(MSG& message) {
    if (!window_ || (message.hwnd != window_ && !IsChild(window_, message.hwnd))) return false;
    if (TranslateAcceleratorA(window_, accelerators_, &message)) return true;
    return NavigationKey(message) || panel_.IsPageMessage(message);
}

bool MainWindow::NavigationKey(const MSG& message) {
    if (message.message == WM_CHAR && message.hwnd == utilities_.ListWindow()) {
        // The list's own search would select the category headings and open on a Space.
        if (static_cast<unsigned char>(message.wParam) > ' ') {
            // The cast above keeps letters over 127 positive: 0xE9 compares as 233 and gets here,
            // where a signed char would be -23 and dropped.
            utilities_.OnChar(static_cast<char>(message.wParam));
        }
        return true;
    }
    if (message.message != WM_KEYDOWN) return false;
    const bool shift = GetKeyState(VK_SHIFT) < 0;
    if (GetKeyState(VK_CONTROL) < 0 || GetKeyState(VK_MENU) < 0) return false;
    if (message.wParam == VK_TAB) {
        focus_.Tab(!shift);
        return true;
    }
    if (message.wParam == VK_F6) {
        focus_.NextPane(!shift);
        return true;
    }
    return false;
}

// Moves the focus into the rollouts when a utility opens, and back to the utility list when it
// closes if the focus is then gone or outside this window. A utility without rollouts leaves the
// focus alone.
void MainWindow::UtilityOpenedOrClosed(bool opened) {
    if (opened && focus_.EnterPanel()) return;
    // The focus went with the closed utility's controls.
    const HWND focus = GetFocus();
    if (!opened && (!focus || !IsChild(window_, focus))) SetFocus(utilities_.ListWindow());
}

// Places the panes from the client size. A client of 804 by 561 with a 23-pixel status bar gives
// bottom 538 and panelLeft 604: the node list is 602 wide, and the panel starts at y 74 and is 464
// high. A shown messages pane takes its height from the node list.
void MainWindow::Layout() {
    RECT client;
    GetClientRect(window_, &client);
    status_.Layout();
    RECT bar;
    GetWindowRect(status_.Window(), &bar);
    const int bottom = client.bottom - (bar.bottom - bar.top);
    const int panelLeft = client.right - kCommandPanelWidth;
    const int notes = messages_.Height();
    MoveWindow(nodes_.Window(), 0, 0, panelLeft - kPanelGap, bottom - notes, TRUE);
    // Only while shown: even hidden, a pane of no height would draw over the status bar.
    if (notes) MoveWindow(messages_.Window(), 0, bottom - notes, panelLeft - kPanelGap, notes, TRUE);
    nodes_.FitLastColumn();
    MoveWindow(utilities_.ListWindow(), panelLeft, 0, kCommandPanelWidth, kUtilityListHeight, TRUE);
    MoveWindow(panel_.Window(), panelLeft, kUtilityListHeight + kPanelGap, kCommandPanelWidth,
               bottom - kUtilityListHeight - kPanelGap, TRUE);
    // A moved child keeps the pixels of its old place until it is told to paint again:
    // the panel and the status bar move with the window's right and bottom edges.
    for (HWND moved : {utilities_.ListWindow(), panel_.Window(), status_.Window()}) {
        RedrawWindow(moved, nullptr, nullptr,
                     RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
    }
}

// The whole command panel fits: the utility list and every rollout as it stands, as far
// as the screen allows; below that the panel scrolls.
void MainWindow::LimitSize(MINMAXINFO& limits) {
    RECT bar;
    GetWindowRect(status_.Window(), &bar);
    // The narrowest client is 240 + 2 + 200 = 442 pixels wide; AdjustWindowRectEx then adds the
    // frame and the menu bar.
    RECT needed = {0, 0, kMinimumNodeListWidth + kPanelGap + kCommandPanelWidth,
                   kUtilityListHeight + kPanelGap + panel_.FullHeight() + (bar.bottom - bar.top)};
    AdjustWindowRectEx(&needed, GetWindowLongA(window_, GWL_STYLE), TRUE,
                       GetWindowLongA(window_, GWL_EXSTYLE));
    RECT screen;
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &screen, 0);
    limits.ptMinTrackSize.x = std::min(needed.right - needed.left, screen.right - screen.left);
    limits.ptMinTrackSize.y = std::min(needed.bottom - needed.top, screen.bottom - screen.top);
}

// Runs before a popup opens, whichever it is; a command the popup lacks is not found and nothing
// changes, so no test for the Edit menu is needed.
void MainWindow::UpdateEditMenu(HMENU menu) {
    CheckMenuItem(menu, kMessagesCommand,
                  MF_BYCOMMAND | (messages_.Visible() ? MF_CHECKED : MF_UNCHECKED));
    ModifyMenuA(menu, kUndoCommand, MF_BYCOMMAND | MF_STRING, kUndoCommand,
                EditItem("&Undo", theHold.UndoLabel(), "Ctrl+Z").c_str());
    ModifyMenuA(menu, kRedoCommand, MF_BYCOMMAND | MF_STRING, kRedoCommand,
                EditItem("&Redo", theHold.RedoLabel(), "Ctrl+Y").c_str());
    // ModifyMenuA resets an item's state, so graying has to come after it.
    EnableMenuItem(menu, kUndoCommand,
                   MF_BYCOMMAND | (theHold.UndoCount() ? MF_ENABLED : MF_GRAYED));
    EnableMenuItem(menu, kRedoCommand,
                   MF_BYCOMMAND | (theHold.RedoCount() ? MF_ENABLED : MF_GRAYED));
}

bool MainWindow::OnCommand(int id, int code, HWND from) {
    // A control's notification carries its window; menu items and accelerators carry none.
    // Controls are settled here, so their ids cannot collide with the commands below.
    if (from) return utilities_.OnCommand(from, code);
    switch (id) {
    case kSaveCommand:
        Save();
        return true;
    case kSaveAsCommand:
        SaveAs();
        return true;
    case kOpenCommand: {
        // The open document's changes come first; only then the new document's questions.
        if (!document_.ConfirmLeave(window_)) return true;
        const std::string path = AskOpenScenePath(window_, document_.Path());
        if (!path.empty() && !OpenFile(path)) UpdateTitle();
        return true;
    }
    case kExportCommand: {
        const std::string path = AskExportPath(window_, document_.Path());
        if (!path.empty()) Export(path);
        return true;
    }
    case kExitCommand:
        PostMessageA(window_, WM_CLOSE, 0, 0);
        return true;
    case kUndoCommand:
        Undo();
        return true;
    case kMessagesCommand:
        ToggleMessages();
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
    case WM_VKEYTOITEM:
        if (reinterpret_cast<HWND>(lParam) == utilities_.ListWindow()) {
            return utilities_.OnKey(LOWORD(wParam));
        }
        break;
    case WM_NOTIFY: {
        LRESULT result = 0;
        const NMHDR& header = *reinterpret_cast<const NMHDR*>(lParam);
        if (status_.IsNotesClick(header)) {
            ToggleMessages();
            return TRUE;
        }
        if (nodes_.OnNotify(header, result)) return result;
        break;
    }
    case WM_ACTIVATE:
        if (LOWORD(wParam) == WA_INACTIVE) {
            const HWND focus = GetFocus();
            // Windows does not give a child control its focus back on activation, so it is
            // remembered here and restored below.
            if (focus && IsChild(window_, focus)) lastFocus_ = focus;
            return 0;
        }
        if (HIWORD(wParam)) break;  // minimised
        // The remembered control may have gone with its utility, and its handle may since belong
        // to another window; IsChild rules that out.
        SetFocus(lastFocus_ && IsWindow(lastFocus_) && IsChild(window_, lastFocus_)
                     ? lastFocus_
                     : nodes_.Window());
        return 0;
    case WM_INITMENUPOPUP:
        UpdateEditMenu(reinterpret_cast<HMENU>(wParam));
        return 0;
    case WM_GETMINMAXINFO:
        if (status_.Window()) LimitSize(*reinterpret_cast<MINMAXINFO*>(lParam));
        return 0;
    case WM_SETCURSOR:
        if (!status_.Showing()) break;
        SetCursor(LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_WAIT)));
        return TRUE;
    case kRunEndedMessage:
        ReportRun();
        return 0;
    case WM_CLOSE:
        // The exchange clears leaving_, so the pass that OpenFile gives covers one close.
        // ConfirmLeave answering no keeps the window open.
        if (!std::exchange(leaving_, false) && !document_.ConfirmLeave(window_)) return 0;
        // The open utility ends editing while its rollouts still exist.
        utilities_.CloseUtility();
        DestroyWindow(window_);
        return 0;
    case WM_DESTROY:
        // Also reached without WM_CLOSE, from the destructor, while the child windows still exist.
        // After a normal close this is the second call, so CloseUtility has to accept having
        // nothing open.
        utilities_.CloseUtility();
        // Makes Proc send the remaining messages to the default procedure, and keeps the
        // destructor from destroying the window twice.
        window_ = nullptr;
        if (quitOnDestroy_) PostQuitMessage(0);
        return 0;
    default:
        break;
    }
    return DefWindowProcA(window_, message, wParam, lParam);
}

// Messages before WM_NCCREATE sets window_, or after WM_DESTROY clears it, go to the default
// procedure. Setting it here, ahead of CreateWindowExA's return, lets Handle use it for messages
// sent during creation.
LRESULT CALLBACK MainWindow::Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = WindowObject<MainWindow>(window, message, lParam);
    if (!self || !self->window_) {
        if (self && message == WM_NCCREATE) self->window_ = window;
        return DefWindowProcA(window, message, wParam, lParam);
    }
    return self->Handle(message, wParam, lParam);
}

}  // namespace winhost
