/*
 * Keeps a stack of plug-in dialogs, each under a push button that serves as its title bar. Adding,
 * deleting, rolling or scrolling a page changes pages_ or scroll_ and then calls Layout, which
 * limits the scroll position, updates the scroll bar and places the windows from top to bottom.
 * The window procedure turns clicks, sizing and scrolling into the same calls. The message loop
 * has to offer its messages to IsPageMessage for the keyboard to work inside the pages.
 */
#include "winhost/app/RollupPanel.h"

#include <algorithm>

#include "host/Interface.h"
#include "winhost/app/WindowObject.h"

namespace winhost {

namespace {

const char kClassName[] = "ChromabindRollupPanel";
constexpr int kMargin = 4;
constexpr int kHeaderHeight = 18;
constexpr int kGap = 4;
constexpr int kScrollLine = 16;

int DialogHeight(HWND dialog) {
    RECT size;
    GetWindowRect(dialog, &size);
    return size.bottom - size.top;
}

// Once per process: the first panel registers the class for every later one.
bool RegisterPanelClass(HINSTANCE instance, WNDPROC proc) {
    // The result is kept as well: after a failed registration later panels fail without another
    // try.
    static const bool registered = [instance, proc] {
        WNDCLASSEXA panel = {};
        panel.cbSize = sizeof panel;
        panel.lpfnWndProc = proc;
        panel.hInstance = instance;
        panel.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
        // A class takes a system colour as its number plus one, so that colour 0 is not read as no
        // brush.
        panel.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        panel.lpszClassName = kClassName;
        return RegisterClassExA(&panel) != 0;
    }();
    return registered;
}

}  // namespace

RollupPanel::~RollupPanel() {
    // Destroying the window takes its headers and dialogs along. If the parent has destroyed it
    // already, WM_DESTROY has cleared window_ and nothing is left to do.
    if (window_) DestroyWindow(window_);
}

bool RollupPanel::Create(HWND parent) {
    HINSTANCE instance = GetModuleHandleA(nullptr);
    if (!RegisterPanelClass(instance, &RollupPanel::Proc)) return false;
    window_ = CreateWindowExA(WS_EX_CLIENTEDGE, kClassName, "",
                              WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_VSCROLL, 0, 0, 0, 0,
                              parent, nullptr, instance, this);
    return window_ != nullptr;
}

HWND RollupPanel::AddPage(HMODULE module, int dialogId, HostDialogProc proc, const char* title,
                          LPARAM param, unsigned long flags, int category) {
    // The host's dialog procedure type differs from the system's only in how its integer
    // parameters are spelt.
    HWND dialog = CreateDialogParamA(module, MAKEINTRESOURCEA(dialogId), window_,
                                     reinterpret_cast<DLGPROC>(proc), param);
    if (!dialog) return nullptr;
    // The dialog has handled WM_INITDIALOG by now without being in pages_, so a SetRolledUp or
    // DeletePage for it made from there finds no page.
    RollupPage page;
    page.title = title ? title : "";
    page.dialog = dialog;
    page.category = category;
    page.rolledUp = (flags & APPENDROLL_CLOSED) != 0;
    // A Tab stop: Space, Enter or a click rolls its page up and down.
    page.header = CreateWindowExA(0, "Button", "", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON,
                                  0, 0, 0, 0, window_, nullptr, GetModuleHandleA(nullptr), nullptr);
    SendMessageA(page.header, WM_SETFONT,
                 reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
    UpdateHeaderText(page);
    // Goes in before the first page of a higher category, so behind its equals: a new 20 among 10,
    // 20, 30 lands between 20 and 30.
    const auto after = std::find_if(pages_.begin(), pages_.end(), [&](const RollupPage& other) {
        return other.category > category;
    });
    pages_.insert(after, page);
    Layout();
    return dialog;
}

void RollupPanel::DeletePage(HWND dialog) {
    const auto page = std::find_if(pages_.begin(), pages_.end(),
                                   [&](const RollupPage& p) { return p.dialog == dialog; });
    if (page == pages_.end()) return;
    // Copied, because erase ends the iterator's life. The page leaves the list before its windows
    // are destroyed, so code that runs during their destruction no longer meets it there.
    const RollupPage gone = *page;
    pages_.erase(page);
    DestroyWindow(gone.dialog);
    DestroyWindow(gone.header);
    Layout();
}

void RollupPanel::SetRolledUp(HWND dialog, bool rolledUp) {
    for (RollupPage& page : pages_) {
        if (page.dialog != dialog) continue;
        page.rolledUp = rolledUp;
        UpdateHeaderText(page);
        Layout();
        return;
    }
}

bool RollupPanel::IsPageMessage(MSG& message) {
    for (const RollupPage& page : pages_) {
        if (message.hwnd == page.header) {
            // A push button outside a dialog does nothing on Enter by itself.
            if (message.message != WM_KEYDOWN || message.wParam != VK_RETURN) return false;
            // The click comes back to the panel as WM_COMMAND with BN_CLICKED, the same way as one
            // from the mouse.
            SendMessageA(page.header, BM_CLICK, 0, 0);
            return true;
        }
        // A rolled-up page is hidden and takes no keys.
        if (page.rolledUp || (message.hwnd != page.dialog && !IsChild(page.dialog, message.hwnd))) {
            continue;
        }
        // Has to come before IsDialogMessageA, which would handle Enter in its own way.
        if (message.message == WM_KEYDOWN && message.wParam == VK_RETURN) return Enter(message);
        return IsDialogMessageA(page.dialog, &message) != FALSE;
    }
    return false;
}

// Enter acts on the focused control only. Left to the dialog manager, Enter on a check
// box would press the dialog's default button, and a rollout's is whatever control has
// the number IDOK.
bool RollupPanel::Enter(MSG& message) {
    // The message goes along so that the control can answer for this very key. One that wants it
    // gets it, a push button is clicked, and for others, such as a check box, Enter is used up
    // without effect.
    const LRESULT code = SendMessageA(message.hwnd, WM_GETDLGCODE, message.wParam,
                                      reinterpret_cast<LPARAM>(&message));
    if (code & (DLGC_WANTMESSAGE | DLGC_WANTALLKEYS)) {
        DispatchMessageA(&message);
    } else if (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) {
        SendMessageA(message.hwnd, BM_CLICK, 0, 0);
    }
    return true;
}

int RollupPanel::ContentHeight() const {
    int height = kMargin;
    for (const RollupPage& page : pages_) {
        // Must add up the same steps as Layout. An open page with a dialog 100 high gives 4 + 18 +
        // 2 + 100 + 4 = 128, a rolled-up one 28.
        height += kHeaderHeight + kGap / 2 + (page.rolledUp ? 0 : DialogHeight(page.dialog)) + kGap;
    }
    return height;
}

int RollupPanel::FullHeight() const {
    RECT frame = {0, 0, 0, ContentHeight()};
    // The frame grows upwards too, making top negative, hence the difference below.
    AdjustWindowRectEx(&frame, WS_CHILD, FALSE, WS_EX_CLIENTEDGE);
    return frame.bottom - frame.top;
}

// Hidden while everything fits; SetScrollInfo shows and hides it by the page size.
void RollupPanel::UpdateScrollBar(int content) {
    RECT client;
    GetClientRect(window_, &client);
    const int view = static_cast<int>(client.bottom);
    // With content 500 and view 300, a position of 260 becomes 200. When the content is shorter
    // than the view the inner result is negative and the outer limit makes it 0.
    scroll_ = std::max(0, std::min(scroll_, content - view));
    SCROLLINFO info = {};
    info.cbSize = sizeof info;
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    // The range includes its last value. Content and view both 300 give a maximum of 299 and a
    // page of 300, which hides the bar.
    info.nMax = content - 1;
    info.nPage = static_cast<UINT>(std::max(0, view));
    info.nPos = scroll_;
    SetScrollInfo(window_, SB_VERT, &info, TRUE);
}

void RollupPanel::ScrollTo(int position) {
    // Callers may pass a position out of range, as UpdateScrollBar limits it during Layout.
    scroll_ = position;
    Layout();
}

void RollupPanel::ShowControl(HWND control) {
    if (!window_ || !IsChild(window_, control)) return;
    RECT box, client;
    GetWindowRect(control, &box);
    // Maps the rectangle's two corners from the screen to the panel, where the current scrolling
    // is already included.
    MapWindowPoints(nullptr, window_, reinterpret_cast<POINT*>(&box), 2);
    GetClientRect(window_, &client);
    if (box.bottom > client.bottom) {
        // With scroll_ 50, a view 300 high and the control's bottom at 340, the new position is 50
        // + 340 - 300 + 4 = 94, which leaves a margin below the control.
        ScrollTo(scroll_ + box.bottom - client.bottom + kMargin);
    } else if (box.top < 0) {
        ScrollTo(scroll_ + box.top - kMargin);
    }
}

void RollupPanel::OnScroll(int request) {
    SCROLLINFO info = {};
    info.cbSize = sizeof info;
    info.fMask = SIF_ALL;
    GetScrollInfo(window_, SB_VERT, &info);
    const int page = static_cast<int>(info.nPage);
    switch (request) {
    case SB_LINEUP: ScrollTo(scroll_ - kScrollLine); break;
    case SB_LINEDOWN: ScrollTo(scroll_ + kScrollLine); break;
    case SB_PAGEUP: ScrollTo(scroll_ - page); break;
    case SB_PAGEDOWN: ScrollTo(scroll_ + page); break;
    case SB_TOP: ScrollTo(0); break;
    case SB_BOTTOM: ScrollTo(info.nMax); break;
    case SB_THUMBTRACK:
    // nTrackPos holds the full 32-bit position, while the scroll message itself carries only 16
    // bits.
    case SB_THUMBPOSITION: ScrollTo(info.nTrackPos); break;
    default: break;
    }
}

void RollupPanel::Layout() {
    // Changing the scroll bar can send WM_SIZE, and so a nested call, before UpdateScrollBar
    // returns. That call ends here, and the outer one goes on with the new size.
    if (!window_ || layingOut_) return;
    layingOut_ = true;
    UpdateScrollBar(ContentHeight());
    layingOut_ = false;
    RECT client;
    // Read after the scroll bar is settled, because the bar takes its width from the client area.
    GetClientRect(window_, &client);
    const int width = client.right - 2 * kMargin;
    int y = kMargin - scroll_;
    for (const RollupPage& page : pages_) {
        MoveWindow(page.header, kMargin, y, width, kHeaderHeight, TRUE);
        y += kHeaderHeight + kGap / 2;
        if (page.rolledUp) {
            ShowWindow(page.dialog, SW_HIDE);
        } else {
            RECT size;
            GetWindowRect(page.dialog, &size);
            const int dialogWidth = size.right - size.left;
            const int dialogHeight = size.bottom - size.top;
            // A dialog keeps its own size and is centred: 160 wide in 200 starts at 4 + 20 = 24. A
            // wider one starts at the margin.
            SetWindowPos(page.dialog, nullptr, kMargin + std::max(0, (width - dialogWidth) / 2), y,
                         0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            ShowWindow(page.dialog, SW_SHOWNA);
            y += dialogHeight;
        }
        y += kGap;
    }
    // The pages moved without their pixels.
    RedrawWindow(window_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

void RollupPanel::UpdateHeaderText(const RollupPage& page) {
    const std::string text = (page.rolledUp ? "+ " : "- ") + page.title;
    SetWindowTextA(page.header, text.c_str());
}

void RollupPanel::ToggleByHeader(HWND header) {
    for (const RollupPage& page : pages_) {
        if (page.header == header) {
            // Changes the page in place and leaves the list itself alone, so the loop's reference
            // stays valid during the call.
            SetRolledUp(page.dialog, !page.rolledUp);
            return;
        }
    }
}

LRESULT CALLBACK RollupPanel::Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* panel = WindowObject<RollupPanel>(window, message, lParam);
    switch (message) {
    case WM_COMMAND:
        if (panel && HIWORD(wParam) == BN_CLICKED) {
            panel->ToggleByHeader(reinterpret_cast<HWND>(lParam));
        }
        return 0;
    case WM_SIZE:
        if (panel) panel->Layout();
        return 0;
    case WM_VSCROLL:
        if (panel) panel->OnScroll(LOWORD(wParam));
        return 0;
    case WM_MOUSEWHEEL:
        if (panel) {
            const int notches = GET_WHEEL_DELTA_WPARAM(wParam) / WHEEL_DELTA;
            // Turning the wheel away from the user counts as positive and moves towards the top,
            // 48 pixels a notch.
            panel->ScrollTo(panel->scroll_ - 3 * kScrollLine * notches);
        }
        return 0;
    case WM_DESTROY:
        if (panel) {
            // The child windows are about to go with the panel. Forgetting them and the window
            // here makes later Layout calls do nothing and keeps the destructor from destroying it
            // again.
            panel->window_ = nullptr;
            panel->pages_.clear();
        }
        break;
    default:
        break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace winhost
