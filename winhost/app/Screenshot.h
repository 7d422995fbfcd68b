#pragma once
// A picture of a window as it stands on the screen.
#include <windows.h>

#include <string>

#include "winhost/app/PngFile.h"

namespace winhost {

// The window's rectangle, frame included, copied from the screen.
bool CaptureWindow(HWND window, Picture& picture);
bool SaveScreenshot(HWND window, const std::string& path);

}  // namespace winhost
