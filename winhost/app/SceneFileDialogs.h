#pragma once
// The system's file dialogs of the host: File > Open, Save As and Export, and the one that
// asks for the table of a drawing opened without. Each starts in the open document's
// folder and leaves the current folder where it was: the host keeps full paths and never
// depends on it.
#include <windows.h>

#include <string>

namespace winhost {

// A scene file or DXF drawing to open, looked for beside documentPath; empty when the user
// cancelled.
std::string AskOpenScenePath(HWND owner, const std::string& documentPath);
// The ACI Material Table or material library (.json) for the drawing at drawingPath,
// looked for in its folder; empty when the user cancelled.
std::string AskDrawingLibraryPath(HWND owner, const std::string& drawingPath);
// A .glb or .gltf file to export to, suggested beside scenePath; empty when cancelled.
std::string AskExportPath(HWND owner, const std::string& scenePath);
// The scene file to save as, starting from currentPath; empty when cancelled.
std::string AskSceneSavePath(HWND owner, const std::string& currentPath);

}  // namespace winhost
