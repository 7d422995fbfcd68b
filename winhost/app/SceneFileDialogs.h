#pragma once
// The system's file dialogs of File > Open and File > Export, and the one that asks for
// the table of a drawing opened without.
#include <windows.h>

#include <string>

namespace winhost {

// A scene file or DXF drawing to open; empty when the user cancelled.
std::string AskOpenScenePath(HWND owner);
// The ACI Material Table or material library (.json) for the drawing at drawingPath,
// looked for in its folder; empty when the user cancelled.
std::string AskDrawingLibraryPath(HWND owner, const std::string& drawingPath);
// A .glb or .gltf file to export to, suggested beside scenePath; empty when cancelled.
std::string AskExportPath(HWND owner, const std::string& scenePath);

}  // namespace winhost
