#include "winhost/app/StatusBar.h"

#include <commctrl.h>

#include "winhost/app/ProgressMeter.h"

namespace winhost {

namespace {

constexpr int kTextWidth = 260;
// The notes' part, its size grip included.
constexpr int kNotesWidth = 80;
// A look at the message queue costs tens of microseconds under Wine, against tens of
// nanoseconds for a node: a run looks at most this often, and reads the clock only
// every so many queries (a clock read costs a few hundred nanoseconds there).
constexpr LONGLONG kLookIntervalMs = 4;
constexpr long kPollsPerClockRead = 16;
// A window that never validates would otherwise keep the run in its painting.
constexpr int kMostPaintsPerLook = 64;

// Messages that come from the keyboard and the mouse, client and frame alike.
constexpr UINT kInputRanges[][2] = {{WM_KEYFIRST, WM_KEYLAST},
                                    {WM_MOUSEFIRST, WM_MOUSELAST},
                                    {WM_NCMOUSEMOVE, WM_NCXBUTTONDBLCLK}};

}  // namespace

bool StatusBar::Create(HWND parent) {
    INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_BAR_CLASSES | ICC_PROGRESS_CLASS};
    InitCommonControlsEx(&controls);
    window_ = CreateWindowExA(0, STATUSCLASSNAMEA, "", WS_CHILD | WS_VISIBLE | SBARS_SIZEGRIP, 0, 0,
                              0, 0, parent, nullptr, GetModuleHandleA(nullptr), nullptr);
    if (!window_) return false;
    bar_ = CreateProgressMeter(window_);
    SendMessageA(bar_, PBM_SETRANGE32, 0, 100);
    Layout();
    return bar_ != nullptr;
}

void StatusBar::SetText(const std::string& text) {
    text_ = text;
    ShowFitted();
    UpdateWindow(window_);
}

std::string StatusBar::Shown() const {
    char text[512] = {};
    const LRESULT length = SendMessageA(window_, SB_GETTEXTLENGTHA, 0, 0);
    if (LOWORD(length) >= sizeof text) return {};
    SendMessageA(window_, SB_GETTEXTA, 0, reinterpret_cast<LPARAM>(text));
    return text;
}

void StatusBar::SetNotes(const std::string& notes) {
    notes_ = notes;
    Layout();
}

bool StatusBar::IsNotesClick(const NMHDR& header) const {
    if (header.hwndFrom != window_ || header.code != NM_CLICK || showing_ || notes_.empty()) {
        return false;
    }
    return reinterpret_cast<const NMMOUSE&>(header).dwItemSpec == 1;
}

// The text part's width for text: its borders, and the size grip when it is the last part.
int StatusBar::TextRoom() const {
    RECT part;
    SendMessageA(window_, SB_GETRECT, 0, reinterpret_cast<LPARAM>(&part));
    const bool last = !showing_ && notes_.empty();
    return part.right - part.left - 8 - (last ? GetSystemMetrics(SM_CXVSCROLL) : 0);
}

void StatusBar::ShowFitted() {
    std::string shown = text_;
    // Measured off screen: the bar's own DC is its painting's.
    HDC dc = CreateCompatibleDC(nullptr);
    HFONT font = reinterpret_cast<HFONT>(SendMessageA(window_, WM_GETFONT, 0, 0));
    HGDIOBJ before = SelectObject(dc, font ? font : GetStockObject(DEFAULT_GUI_FONT));
    const int room = TextRoom();
    for (;;) {
        SIZE size = {};
        GetTextExtentPoint32A(dc, shown.c_str(), static_cast<int>(shown.size()), &size);
        const auto clause = shown.rfind("; ");
        if (size.cx <= room || clause == std::string::npos) break;
        shown.erase(clause);
    }
    SelectObject(dc, before);
    DeleteDC(dc);
    SendMessageA(window_, SB_SETTEXTA, 0, reinterpret_cast<LPARAM>(shown.c_str()));
}

void StatusBar::Layout() {
    SendMessageA(window_, WM_SIZE, 0, 0);
    RECT client;
    GetClientRect(window_, &client);
    // The text has the whole width unless the progress bar or the notes need their part.
    const bool notes = !showing_ && !notes_.empty();
    int parts[] = {showing_ ? kTextWidth : notes ? client.right - kNotesWidth : -1, -1};
    SendMessageA(window_, SB_SETPARTS, showing_ || notes ? 2 : 1, reinterpret_cast<LPARAM>(parts));
    if (notes) SendMessageA(window_, SB_SETTEXTA, 1, reinterpret_cast<LPARAM>(notes_.c_str()));
    ShowFitted();
    if (!showing_) return;
    RECT part;
    SendMessageA(window_, SB_GETRECT, 1, reinterpret_cast<LPARAM>(&part));
    InflateRect(&part, -2, -2);
    MoveWindow(bar_, part.left, part.top, part.right - part.left, part.bottom - part.top, TRUE);
}

void StatusBar::StartProgress(const char* title) {
    showing_ = true;
    cancelled_ = false;
    pollsBeforeCancel_ = 0;
    lookNow_ = true;
    if (changed_) changed_(true);
    Layout();
    SetText(std::string(title ? title : "") + "  (Esc cancels)");
    SendMessageA(bar_, PBM_SETPOS, 0, 0);
    ShowWindow(bar_, SW_SHOWNA);
    UpdateWindow(bar_);
    SetCursor(LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_WAIT)));
}

void StatusBar::UpdateProgress(int percent, const char* title) {
    if (title) SetText(title);
    SendMessageA(bar_, PBM_SETPOS, percent, 0);
    UpdateWindow(bar_);
    // Where the display moves is where a person sees the run and reacts to it.
    lookNow_ = true;
}

void StatusBar::EndProgress() {
    // Input that came in since the last look belongs to the run, not to what follows.
    TakeInput();
    showing_ = false;
    ShowWindow(bar_, SW_HIDE);
    Layout();
    SetCursor(LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW)));
    if (changed_) changed_(false);
}

bool StatusBar::TimeToLook() {
    if (lookNow_) {
        lookNow_ = false;
        QueryPerformanceCounter(&lastLook_);
        return true;
    }
    if (++pollsSinceClock_ < kPollsPerClockRead) return false;
    pollsSinceClock_ = 0;
    static const LONGLONG ticksPerSecond = [] {
        LARGE_INTEGER frequency;
        QueryPerformanceFrequency(&frequency);
        return frequency.QuadPart;
    }();
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    if ((now.QuadPart - lastLook_.QuadPart) * 1000 < kLookIntervalMs * ticksPerSecond) {
        return false;
    }
    lastLook_ = now;
    return true;
}

// The run keeps the thread busy. Keys and clicks that came in meanwhile are dropped
// (a click on a button must not act once the run is over) but for Esc; windows that
// need painting are painted.
void StatusBar::TakeInput() {
    MSG message;
    for (const auto& range : kInputRanges) {
        while (PeekMessageA(&message, nullptr, range[0], range[1], PM_REMOVE)) {
            if (message.message == WM_KEYDOWN && message.wParam == VK_ESCAPE) cancelled_ = true;
        }
    }
    for (int paints = 0; paints < kMostPaintsPerLook &&
                         PeekMessageA(&message, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE);
         ++paints) {
        DispatchMessageA(&message);
    }
}

bool StatusBar::CancelRequested() {
    if (!showing_) return false;
    if (!cancelled_ && TimeToLook()) TakeInput();
    if (!cancelled_) ++pollsBeforeCancel_;
    return cancelled_;
}

}  // namespace winhost
