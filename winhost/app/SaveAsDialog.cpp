/*
 * Asks for a save path in the system's dialog, with one buffer carrying the current path in and
 * the chosen one out.
 */
#include "winhost/app/SaveAsDialog.h"

#include <commdlg.h>

namespace winhost {

std::string AskSceneSavePath(HWND owner, const std::string& currentPath) {
    char path[MAX_PATH] = {};
    // Cuts a longer path to fit and always ends it with a zero.
    lstrcpynA(path, currentPath.c_str(), MAX_PATH);
    OPENFILENAMEA dialog = {};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner;
    // The list ends at two zeros, the second being the literal's own.
    dialog.lpstrFilter = "Scene files (*.json)\0*.json\0All files (*.*)\0*.*\0";
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = path;
    dialog.nMaxFile = MAX_PATH;
    dialog.lpstrTitle = "Save Scene As";
    dialog.lpstrDefExt = "json";
    dialog.Flags = OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY;
    return GetSaveFileNameA(&dialog) ? std::string(path) : std::string();
}

}  // namespace winhost
