#include "winhost/app/SceneFileDialogs.h"

#include <commdlg.h>

#include <filesystem>

namespace winhost {
namespace {

const char kOpenFilter[] =
    "Scenes and drawings (*.json;*.dxf)\0*.json;*.dxf\0Scene files (*.json)\0*.json\0"
    "DXF drawings (*.dxf)\0*.dxf\0All files (*.*)\0*.*\0";
const char kExportFilter[] =
    "glTF binary (*.glb)\0*.glb\0glTF with embedded data (*.gltf)\0*.gltf\0";

// The settings both dialogs share; path is the buffer of MAX_PATH characters.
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

std::string AskExportPath(HWND owner, const std::string& scenePath) {
    char path[MAX_PATH] = {};
    const std::string suggested = std::filesystem::path(scenePath).replace_extension(".glb").string();
    lstrcpynA(path, suggested.c_str(), MAX_PATH);
    OPENFILENAMEA dialog = Dialog(owner, kExportFilter, path, "Export glTF", OFN_OVERWRITEPROMPT);
    dialog.lpstrDefExt = "glb";
    return GetSaveFileNameA(&dialog) ? std::string(path) : std::string();
}

}  // namespace winhost
