/*
 * Runs the system's modal file dialogs and hands back the path the user picked. Each function
 * builds a FileDialog on its stack, gives it a start folder (to open) or a suggested full path (to
 * save), and runs it. Nothing is read or written here, and an empty string means there is no path
 * to go on with.
 */
#include "winhost/app/SceneFileDialogs.h"

#include <commdlg.h>

#include <filesystem>

namespace winhost {
namespace {

// Each filter is a list of label and pattern pairs, every string ended by a null. The literal's
// own terminator adds the second null that ends the whole list.
const char kOpenFilter[] =
    "Scenes and drawings (*.json;*.dxf)\0*.json;*.dxf\0Scene files (*.json)\0*.json\0"
    "DXF drawings (*.dxf)\0*.dxf\0All files (*.*)\0*.*\0";
const char kLibraryFilter[] =
    "ACI Material Tables (*.aci)\0*.aci\0Material libraries (*.json)\0*.json\0"
    "All files (*.*)\0*.*\0";
const char kExportFilter[] =
    "glTF binary (*.glb)\0*.glb\0glTF with embedded data (*.gltf)\0*.gltf\0";
const char kSceneFilter[] = "Scene files (*.json)\0*.json\0All files (*.*)\0*.*\0";

// A dialog and its buffers: the file name of MAX_PATH characters, and the folder it
// starts in, which the structure only points to.
struct FileDialog {
    OPENFILENAMEA dialog = {};
    char path[MAX_PATH] = {};
    std::string folder;
    std::string title;

    FileDialog(HWND owner, const char* filter, std::string caption, DWORD flags)
        : title(std::move(caption)) {
        dialog.lStructSize = sizeof dialog;
        dialog.hwndOwner = owner;
        dialog.lpstrFilter = filter;
        dialog.nFilterIndex = 1;
        dialog.lpstrFile = path;
        dialog.nMaxFile = MAX_PATH;
        // Taken from the member, not from caption, which has been moved from and is gone once the
        // constructor returns.
        dialog.lpstrTitle = title.c_str();
        // Without a folder of its own, the system's dialog would start in one it remembers
        // from an earlier session.
        dialog.Flags = flags | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
    }
    // The structure holds pointers into this object's own path, title and folder, so a copy would
    // still point at the buffers of the original.
    FileDialog(const FileDialog&) = delete;
    FileDialog& operator=(const FileDialog&) = delete;

    void StartIn(const std::string& documentPath) {
        folder = std::filesystem::path(documentPath).parent_path().string();
        // A bare file name has no parent folder; null then leaves the choice of folder to the
        // system.
        dialog.lpstrInitialDir = folder.empty() ? nullptr : folder.c_str();
    }
    // The name suggested, a full path: the dialog starts in its folder.
    void Suggest(const std::string& file) { lstrcpynA(path, file.c_str(), MAX_PATH); }

    // The call returns zero on an error as well as on cancel, so both come back as an empty
    // string.
    std::string Open() { return GetOpenFileNameA(&dialog) ? std::string(path) : std::string(); }
    std::string Save() { return GetSaveFileNameA(&dialog) ? std::string(path) : std::string(); }
};

}  // namespace

std::string AskOpenScenePath(HWND owner, const std::string& documentPath) {
    FileDialog open(owner, kOpenFilter, "Open Scene", OFN_FILEMUSTEXIST);
    open.StartIn(documentPath);
    return open.Open();
}

std::string AskDrawingLibraryPath(HWND owner, const std::string& drawingPath) {
    const std::string name = std::filesystem::path(drawingPath).filename().string();
    FileDialog ask(owner, kLibraryFilter, "Materials for " + name + ": pick its ACI Material Table",
                   OFN_FILEMUSTEXIST);
    ask.StartIn(drawingPath);
    return ask.Open();
}

std::string AskExportPath(HWND owner, const std::string& scenePath) {
    FileDialog save(owner, kExportFilter, "Export glTF", OFN_OVERWRITEPROMPT);
    // Only the last extension is replaced: "office.v2.json" suggests "office.v2.glb" in the same
    // folder.
    save.Suggest(std::filesystem::path(scenePath).replace_extension(".glb").string());
    save.dialog.lpstrDefExt = "glb";
    return save.Save();
}

std::string AskSceneSavePath(HWND owner, const std::string& currentPath) {
    FileDialog save(owner, kSceneFilter, "Save Scene As", OFN_OVERWRITEPROMPT);
    save.Suggest(currentPath);
    // Added to a name typed without an extension; given without its dot.
    save.dialog.lpstrDefExt = "json";
    return save.Save();
}

}  // namespace winhost
