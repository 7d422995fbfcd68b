#include "winhost/app/SceneFileDialogs.h"

#include <commdlg.h>

#include <filesystem>

namespace winhost {
namespace {

const char kOpenFilter[] =
    "Scenes and drawings (*.json;*.dxf)\0*.json;*.dxf\0Scene files (*.json)\0*.json\0"
    "DXF drawings (*.dxf)\0*.dxf\0All files (*.*)\0*.*\0";
const char kLibraryFilter[] =
    "ACI Material Tables (*.aci)\0*.aci\0Material libraries (*.json)\0*.json\0"
    "All files (*.*)\0*.*\0";
const char kExportFilter[] =
    "glTF binary (*.glb)\0*.glb\0glTF with embedded data (*.gltf)\0*.gltf\0";

// The settings the dialogs share; path is the buffer of MAX_PATH characters.
OPENFILENAMEA Dialog(HWND owner, const char* filter, char* path, const char* title, DWORD flags) {
    OPENFILENAMEA dialog = {};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner;
    dialog.lpstrFilter = filter;
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = path;
    dialog.nMaxFile = MAX_PATH;
    dialog.lpstrTitle = title;
    dialog.Flags = flags | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY;
    return dialog;
}

}  // namespace

std::string AskOpenScenePath(HWND owner) {
    char path[MAX_PATH] = {};
    OPENFILENAMEA dialog = Dialog(owner, kOpenFilter, path, "Open Scene", OFN_FILEMUSTEXIST);
    return GetOpenFileNameA(&dialog) ? std::string(path) : std::string();
}

std::string AskDrawingLibraryPath(HWND owner, const std::string& drawingPath) {
    char path[MAX_PATH] = {};
    const std::filesystem::path drawing(drawingPath);
    const std::string title = "Materials for " + drawing.filename().string() + ": pick its ACI Material Table";
    const std::string folder = drawing.parent_path().string();
    OPENFILENAMEA dialog = Dialog(owner, kLibraryFilter, path, title.c_str(), OFN_FILEMUSTEXIST);
    dialog.lpstrInitialDir = folder.empty() ? nullptr : folder.c_str();
    return GetOpenFileNameA(&dialog) ? std::string(path) : std::string();
}

std::string AskExportPath(HWND owner, const std::string& scenePath) {
    char path[MAX_PATH] = {};
    const std::string suggested = std::filesystem::path(scenePath).replace_extension(".glb").string();
    lstrcpynA(path, suggested.c_str(), MAX_PATH);
    OPENFILENAMEA dialog = Dialog(owner, kExportFilter, path, "Export glTF", OFN_OVERWRITEPROMPT);
    dialog.lpstrDefExt = "glb";
    return GetSaveFileNameA(&dialog) ? std::string(path) : std::string();
}

}  // namespace winhost
