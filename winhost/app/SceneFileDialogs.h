#pragma once
// The system's file dialogs of File > Open and File > Export.
#include <windows.h>

#include <string>

namespace winhost {

// A scene file or DXF drawing to open; empty when the user cancelled.
std::string AskOpenScenePath(HWND owner);
// A .glb or .gltf file to export to, suggested beside scenePath; empty when cancelled.
std::string AskExportPath(HWND owner, const std::string& scenePath);

}  // namespace winhost
