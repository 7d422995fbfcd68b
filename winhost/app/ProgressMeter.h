#pragma once
// The bar of the progress display: a window that answers the progress bar messages
// PBM_SETRANGE32, PBM_SETPOS and PBM_GETPOS and draws a plain filled bar. Wine's common
// progress bar takes about 5 ms to paint each position; this one a small part of that.
#include <windows.h>

namespace winhost {

HWND CreateProgressMeter(HWND parent);

}  // namespace winhost
