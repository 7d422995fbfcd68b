#include "winhost/app/StatusBar.h"

#include <commctrl.h>

namespace winhost {

namespace {

constexpr int kTextWidth = 260;

}  // namespace

bool StatusBar::Create(HWND parent) {
    INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_BAR_CLASSES | ICC_PROGRESS_CLASS};
    InitCommonControlsEx(&controls);
    window_ = CreateWindowExA(0, STATUSCLASSNAMEA, "", WS_CHILD | WS_VISIBLE | SBARS_SIZEGRIP, 0, 0,
                              0, 0, parent, nullptr, GetModuleHandleA(nullptr), nullptr);
    if (!window_) return false;
    bar_ = CreateWindowExA(0, PROGRESS_CLASSA, "", WS_CHILD | PBS_SMOOTH, 0, 0, 0, 0, window_,
                           nullptr, GetModuleHandleA(nullptr), nullptr);
    SendMessageA(bar_, PBM_SETRANGE32, 0, 100);
    Layout();
    return bar_ != nullptr;
}

void StatusBar::SetText(const std::string& text) {
    SendMessageA(window_, SB_SETTEXTA, 0, reinterpret_cast<LPARAM>(text.c_str()));
    UpdateWindow(window_);
}

std::string StatusBar::Text() const {
    char text[512] = {};
    const LRESULT length = SendMessageA(window_, SB_GETTEXTLENGTHA, 0, 0);
    if (LOWORD(length) >= sizeof text) return {};
    SendMessageA(window_, SB_GETTEXTA, 0, reinterpret_cast<LPARAM>(text));
    return text;
}

void StatusBar::Layout() {
    SendMessageA(window_, WM_SIZE, 0, 0);
    int parts[] = {kTextWidth, -1};
    SendMessageA(window_, SB_SETPARTS, 2, reinterpret_cast<LPARAM>(parts));
    RECT part;
    SendMessageA(window_, SB_GETRECT, 1, reinterpret_cast<LPARAM>(&part));
    InflateRect(&part, -2, -2);
    MoveWindow(bar_, part.left, part.top, part.right - part.left, part.bottom - part.top, TRUE);
}

void StatusBar::StartProgress(const char* title) {
    showing_ = true;
    cancelled_ = false;
    SetText(std::string(title ? title : "") + "  (Esc cancels)");
    SendMessageA(bar_, PBM_SETPOS, 0, 0);
    ShowWindow(bar_, SW_SHOWNA);
    UpdateWindow(bar_);
}

void StatusBar::UpdateProgress(int percent, const char* title) {
    if (title) SetText(title);
    SendMessageA(bar_, PBM_SETPOS, percent, 0);
    UpdateWindow(bar_);
}

void StatusBar::EndProgress() {
    showing_ = false;
    ShowWindow(bar_, SW_HIDE);
    SetText("");
}

bool StatusBar::CancelRequested() {
    if (!showing_) return false;
    // The run keeps the thread busy: look at the keys that came in meanwhile. Other
    // keys typed during a run are dropped, as the host drops them.
    MSG message;
    while (PeekMessageA(&message, nullptr, WM_KEYDOWN, WM_KEYDOWN, PM_REMOVE)) {
        if (message.wParam == VK_ESCAPE) cancelled_ = true;
    }
    return cancelled_;
}

}  // namespace winhost
