/*
 * Keeps the notes in a vector and mirrors them, one per line, in a read-only edit control that
 * starts hidden, and reports a height of 0 until shown so the layout can give its space away.
 */
#include "winhost/app/MessagesPane.h"

namespace winhost {

namespace {

constexpr int kHeight = 96;

}  // namespace

bool MessagesPane::Create(HWND parent) {
    window_ = CreateWindowExA(WS_EX_CLIENTEDGE, "Edit", "",
                              WS_CHILD | WS_VSCROLL | WS_TABSTOP | ES_MULTILINE | ES_READONLY |
                                  ES_AUTOVSCROLL,
                              0, 0, 0, 0, parent, nullptr, GetModuleHandleA(nullptr), nullptr);
    if (!window_) return false;
    SendMessageA(window_, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)),
                 FALSE);
    return true;
}

void MessagesPane::Add(const std::string& text) {
    lines_.push_back(text);
    std::string all;
    // The whole text is rebuilt on each call, the break going before a line once text precedes it:
    // "a" then "b" gives "a\r\nb".
    for (const std::string& line : lines_) all += (all.empty() ? "" : "\r\n") + line;
    SetWindowTextA(window_, all.c_str());
    // The newest line in view.
    SendMessageA(window_, EM_SETSEL, all.size(), all.size());
    SendMessageA(window_, EM_SCROLLCARET, 0, 0);
}

std::string MessagesPane::CountText() const {
    if (lines_.empty()) return {};
    return std::to_string(lines_.size()) + (lines_.size() == 1 ? " note" : " notes");
}

void MessagesPane::Show(bool visible) {
    visible_ = visible;
    // SW_SHOWNA shows the pane without activating it.
    ShowWindow(window_, visible ? SW_SHOWNA : SW_HIDE);
}

int MessagesPane::Height() const { return visible_ ? kHeight : 0; }

}  // namespace winhost
