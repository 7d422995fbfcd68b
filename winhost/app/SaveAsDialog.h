#pragma once
// The system's save dialog for a scene file.
#include <windows.h>

#include <string>

namespace winhost {

// The path chosen, starting from currentPath; empty when the dialog was cancelled.
std::string AskSceneSavePath(HWND owner, const std::string& currentPath);

}  // namespace winhost
