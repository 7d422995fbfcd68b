// The "CustButton" control: a push or latching check button drawn by the host, and the
// ICustButton interface that plug-ins drive it through.
#include <windows.h>

#include "host/ICustButton.h"
#include "winhost/core/CoreDiagnostics.h"
#include "winhost/core/ScopedGdi.h"

extern "C" IMAGE_DOS_HEADER __ImageBase;

namespace {

const char kClassName[] = "CustButton";

// One per window, allocated in WM_NCCREATE and deleted in WM_NCDESTROY. The window's user data
// holds the only lasting pointer to it, through which ButtonProc and each CustButton reach the
// same state.
struct ButtonState {
    int type = CBT_PUSH;
    bool checked = false;
    // The mouse went down on the button and is still over it.
    bool pressed = false;
    // Set from mouse down until the button is released or capture is lost. Meanwhile pressed goes
    // off and on as the cursor leaves and returns.
    bool tracking = false;
    COLORREF highlight = RGB(255, 255, 255);
    // Borrowed from whoever sent WM_SETFONT and not deleted here. Null leaves the device context's
    // own font in use.
    HFONT font = nullptr;
};

// Counts interfaces, not buttons: two GetICustButton calls on one window add 2 and need two
// releases.
int interfacesInUse = 0;

ButtonState* StateOf(HWND window) {
    return reinterpret_cast<ButtonState*>(GetWindowLongPtrA(window, GWLP_USERDATA));
}

// Checked and pressed both draw sunken, but only checked takes the highlight fill, so a push
// button held down keeps the face colour.
void Paint(HWND window, ButtonState& state) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    RECT box;
    GetClientRect(window, &box);
    const bool down = state.checked || state.pressed;
    {
        const winhost::ScopedBrush fill(state.checked ? state.highlight : GetSysColor(COLOR_BTNFACE));
        FillRect(dc, &box, fill.Get());
    }
    DrawEdge(dc, &box, down ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);

    // Text beyond 255 characters is cut off, as the last place is for the terminator.
    char text[256];
    GetWindowTextA(window, text, sizeof text);
    {
        // This block ends before EndPaint, so the previous font is selected again while dc is
        // still valid.
        const winhost::ScopedSelection font(dc, state.font);
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, GetSysColor(IsWindowEnabled(window) ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
        RECT label = box;
        if (down) OffsetRect(&label, 1, 1);
        DrawTextA(dc, text, -1, &label, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
    if (GetFocus() == window) {
        InflateRect(&box, -3, -3);
        DrawFocusRect(dc, &box);
    }
    EndPaint(window, &paint);
}

// A click: a check button latches (or lets go), then the parent hears of it.
void Click(HWND window, ButtonState& state) {
    // Flipped before the parent is told, so a handler that calls IsChecked reads the new value.
    if (state.type == CBT_CHECK) state.checked = !state.checked;
    InvalidateRect(window, nullptr, TRUE);
    // Paints at once; otherwise the new look would wait until the parent's handler had returned.
    UpdateWindow(window);
    const int id = GetDlgCtrlID(window);
    // SendMessageA returns only after the parent has handled the click, and that handler may
    // destroy this window and with it the state. Nothing may use state after this call, here or in
    // ButtonProc's cases.
    SendMessageA(GetParent(window), WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                 reinterpret_cast<LPARAM>(window));
}

bool CursorInside(HWND window, LPARAM lParam) {
    RECT box;
    GetClientRect(window, &box);
    // While the mouse is captured the cursor can be left of or above the window, so the halves of
    // lParam are signed: a low word of 65531 becomes -5, which is outside the box.
    const POINT at = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    return PtInRect(&box, at) != FALSE;
}

// Messages that arrive before WM_NCCREATE or after WM_NCDESTROY find no state and get default
// handling. Cases that break also end in DefWindowProcA, while those that return 0 keep the
// message from it.
LRESULT CALLBACK ButtonProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(new ButtonState));
        return DefWindowProcA(window, message, wParam, lParam);
    }
    ButtonState* state = StateOf(window);
    if (!state) return DefWindowProcA(window, message, wParam, lParam);
    switch (message) {
    case WM_NCDESTROY:
        // Cleared before the delete, so that StateOf gives null and not a dangling pointer from
        // here on.
        SetWindowLongPtrA(window, GWLP_USERDATA, 0);
        delete state;
        break;
    case WM_PAINT:
        Paint(window, *state);
        return 0;
    case WM_SETFONT:
        state->font = reinterpret_cast<HFONT>(wParam);
        // The low word of lParam is the sender's request for an immediate redraw.
        if (LOWORD(lParam)) InvalidateRect(window, nullptr, TRUE);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(state->font);
    case WM_SETTEXT:
    case WM_ENABLE:
    case WM_SETFOCUS:
    case WM_KILLFOCUS: {
        // The default handling goes first, so the text, enabled state or focus has already changed
        // when the repaint reads it.
        const LRESULT result = DefWindowProcA(window, message, wParam, lParam);
        InvalidateRect(window, nullptr, TRUE);
        return result;
    }
    case WM_GETDLGCODE: {
        // Enter presses the focused button, as space does; left to the dialog manager it
        // would press the dialog's default button instead.
        const auto* key = reinterpret_cast<const MSG*>(lParam);
        // lParam is null when the dialog manager asks in general and not about a particular
        // message.
        const bool enter = key && key->message == WM_KEYDOWN && key->wParam == VK_RETURN;
        return DLGC_BUTTON | (enter ? DLGC_WANTMESSAGE : 0);
    }
    case WM_KEYDOWN:
        // Held down, Enter repeats: one press is one click.
        if (wParam != VK_RETURN) break;
        // Bit 30 is set when the key was already down before this message, which marks a repeat.
        if (!(lParam & (1 << 30))) Click(window, *state);
        return 0;
    case WM_LBUTTONDOWN:
        // With capture, moves and the release arrive here even when the cursor has left the
        // button.
        SetCapture(window);
        if (GetParent(window)) SetFocus(window);
        state->tracking = true;
        state->pressed = true;
        InvalidateRect(window, nullptr, TRUE);
        return 0;
    case WM_MOUSEMOVE:
        // Repaints only when the cursor crosses the edge, not on every move.
        if (state->tracking && state->pressed != CursorInside(window, lParam)) {
            state->pressed = !state->pressed;
            InvalidateRect(window, nullptr, TRUE);
        }
        return 0;
    case WM_LBUTTONUP: {
        if (!state->tracking) return 0;
        // Cleared before ReleaseCapture, which sends WM_CAPTURECHANGED straight away; that case
        // then finds tracking off and does nothing.
        state->tracking = false;
        state->pressed = false;
        ReleaseCapture();
        // Letting go outside the button cancels the press: it is redrawn raised and the parent
        // hears nothing.
        if (CursorInside(window, lParam)) {
            Click(window, *state);
        } else {
            InvalidateRect(window, nullptr, TRUE);
        }
        return 0;
    }
    // Capture taken away in mid-press, by another window for instance, drops the press without a
    // click.
    case WM_CAPTURECHANGED:
        if (state->tracking) {
            state->tracking = false;
            state->pressed = false;
            InvalidateRect(window, nullptr, TRUE);
        }
        return 0;
    case WM_KEYUP:
        if (wParam == VK_SPACE) Click(window, *state);
        return 0;
    case BM_CLICK:
        Click(window, *state);
        return 0;
    default:
        break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// Window class names ignore case, so the comparison does too. A null window gives false.
bool IsCustButton(HWND window) {
    char name[64];
    return window && GetClassNameA(window, name, sizeof name) && lstrcmpiA(name, kClassName) == 0;
}

// A thin handle on the window that keeps no button state of its own. Several may exist for one
// window and all see the same values, and deleting one leaves the window alone.
class CustButton final : public ICustButton {
public:
    explicit CustButton(HWND window) : window_(window) {}

    HostWindow GetHwnd() override { return window_; }
    void SetType(int type) override {
        // No redraw, as the type affects only what the next click does. A button already checked
        // stays checked when it becomes CBT_PUSH.
        if (ButtonState* state = State()) state->type = type;
    }
    int GetType() override {
        const ButtonState* state = State();
        return state ? state->type : CBT_PUSH;
    }
    void SetHighlightColor(PackedColor color) override {
        if (ButtonState* state = State()) {
            state->highlight = color;
            Redraw();
        }
    }
    PackedColor GetHighlightColor() override {
        const ButtonState* state = State();
        return state ? state->highlight : 0;
    }
    void SetCheck(int checked) override {
        // Only the state and the look change; no WM_COMMAND is sent, so a parent may call this
        // from its own click handler without setting off another.
        if (ButtonState* state = State()) {
            state->checked = checked != 0;
            Redraw();
        }
    }
    int IsChecked() override {
        const ButtonState* state = State();
        return state && state->checked ? 1 : 0;
    }
    void SetText(const char* text) override { SetWindowTextA(window_, text); }

private:
    // None once the window is gone: a late call does nothing.
    ButtonState* State() { return IsWindow(window_) ? StateOf(window_) : nullptr; }
    void Redraw() { InvalidateRect(window_, nullptr, TRUE); }

    HWND window_;
};

}  // namespace

namespace {

bool RegisterButtonClass() {
    WNDCLASSEXA button = {};
    button.cbSize = sizeof button;
    // Global: the dialogs that use it belong to the plug-ins' modules, not to ours.
    button.style = CS_GLOBALCLASS | CS_HREDRAW | CS_VREDRAW;
    button.lpfnWndProc = ButtonProc;
    // The address of __ImageBase is the load address of the module this code is linked into, which
    // is its instance handle.
    button.hInstance = reinterpret_cast<HINSTANCE>(&__ImageBase);
    button.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
    button.lpszClassName = kClassName;
    return RegisterClassExA(&button) != 0;
}

}  // namespace

// The result is kept even when registration fails, so later calls do not try again.
void InitCustomControls(HostModule) {
    // Every plug-in calls this as it loads: the class is registered by the first call.
    static const bool registered = RegisterButtonClass();
    (void)registered;
}

ICustButton* GetICustButton(HostWindow control) {
    // Any other kind of window is refused, because StateOf would read its user data as a
    // ButtonState.
    if (!IsCustButton(control)) return nullptr;
    ++interfacesInUse;
    return new CustButton(control);
}

void ReleaseICustButton(ICustButton* button) {
    if (!button) return;
    --interfacesInUse;
    // The cast holds only for pointers that came from GetICustButton, and each may be released
    // once.
    delete static_cast<CustButton*>(button);
}

int CustButtonInterfacesInUse() { return interfacesInUse; }
