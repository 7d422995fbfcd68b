/*
 * A small window class that keeps its range and position in a Meter of its own and redraws itself
 * when they change. The Meter is allocated as the window is created, hangs on the window's user
 * data and is freed with the last message. Setting a range or position only stores it and marks
 * the window for painting; the drawing happens later in WM_PAINT.
 */
#include "winhost/app/ProgressMeter.h"

#include <commctrl.h>

namespace winhost {

namespace {

const char kClassName[] = "ChromabindProgressMeter";

struct Meter {
    int low = 0;
    int high = 100;
    int position = 0;
};

void Paint(HWND window, const Meter& meter) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    RECT box;
    GetClientRect(window, &box);
    FillRect(dc, &box, GetSysColorBrush(COLOR_BTNFACE));
    // BF_ADJUST shrinks box to the inside of the edge, so the bar does not paint over it.
    DrawEdge(dc, &box, BDR_SUNKENOUTER, BF_RECT | BF_ADJUST);
    const int span = meter.high - meter.low;
    // An empty range draws no bar and keeps zero out of the division. With range 0 to 200,
    // position 50 and 100 pixels inside, the bar is 25 wide.
    if (span > 0) {
        RECT done = box;
        done.right = box.left + MulDiv(box.right - box.left, meter.position - meter.low, span);
        FillRect(dc, &done, GetSysColorBrush(COLOR_HIGHLIGHT));
    }
    EndPaint(window, &paint);
}

LRESULT CALLBACK MeterProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* meter = reinterpret_cast<Meter*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    switch (message) {
    case WM_NCCREATE:
        // Goes on to DefWindowProcA, whose result lets the creation continue.
        SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(new Meter));
        break;
    case WM_NCDESTROY:
        delete meter;
        SetWindowLongPtrA(window, GWLP_USERDATA, 0);
        break;
    case WM_PAINT:
        if (!meter) break;
        Paint(window, *meter);
        return 0;
    case PBM_SETRANGE32:
        if (!meter) break;
        meter->low = static_cast<int>(wParam);
        meter->high = static_cast<int>(lParam);
        InvalidateRect(window, nullptr, FALSE);
        return 0;
    case PBM_SETPOS: {
        if (!meter) break;
        const int previous = meter->position;
        meter->position = static_cast<int>(wParam);
        // An unchanged position costs no repaint. Nothing is erased first, since Paint fills the
        // whole client area itself.
        if (meter->position != previous) InvalidateRect(window, nullptr, FALSE);
        return previous;
    }
    case PBM_GETPOS:
        return meter ? meter->position : 0;
    default:
        break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace

// The window starts hidden and without size: the caller has to place and show it.
HWND CreateProgressMeter(HWND parent) {
    HINSTANCE instance = GetModuleHandleA(nullptr);
    WNDCLASSEXA meter = {};
    meter.cbSize = sizeof meter;
    meter.lpfnWndProc = MeterProc;
    meter.hInstance = instance;
    meter.lpszClassName = kClassName;
    // A second status bar finds the class in place already.
    RegisterClassExA(&meter);
    return CreateWindowExA(0, kClassName, "", WS_CHILD, 0, 0, 0, 0, parent, nullptr, instance,
                           nullptr);
}

}  // namespace winhost
