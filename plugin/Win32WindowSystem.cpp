/*
 * Passes the plug-in's boxes and open dialog on to the Windows ANSI functions; the dialog writes
 * its answer straight into the request's own buffers.
 */
#include "plugin/Win32WindowSystem.h"

#include <windows.h>
#include <commdlg.h>

#include <cstddef>

namespace {

// The structure as the release-4 host's system knew it: up to lpTemplateName.
constexpr DWORD kOpenFileNameSize = offsetof(OPENFILENAMEA, lpTemplateName) + sizeof(LPCSTR);
// Nineteen 4-byte slots, the two WORD offsets sharing one, make 76. This holds only where pointers
// take 4 bytes; a 64-bit build stops here.
static_assert(kOpenFileNameSize == 76);

}  // namespace

namespace plugin {

int Win32WindowSystem::ShowMessageBox(HostWindow owner, const std::string& text,
                                      const std::string& caption, unsigned style) {
    return MessageBoxA(owner, text.c_str(), caption.c_str(), style);
}

bool Win32WindowSystem::RunOpenFileDialog(ui::OpenFileRequest& request) {
    OPENFILENAMEA dialog = {};
    dialog.lStructSize = kOpenFileNameSize;
    dialog.hwndOwner = request.owner;
    dialog.hInstance = request.module;
    dialog.lpstrFilter = request.filter.c_str();
    dialog.lpstrCustomFilter = nullptr;
    dialog.nMaxCustFilter = 0;
    dialog.nFilterIndex = static_cast<DWORD>(request.filterIndex);
    // The dialog also reads this buffer on opening, so it must hold a terminated name or an empty
    // string.
    dialog.lpstrFile = request.fileName;
    dialog.nMaxFile = sizeof request.fileName;
    dialog.lpstrFileTitle = request.fileTitle;
    dialog.nMaxFileTitle = sizeof request.fileTitle;
    dialog.lpstrInitialDir = request.initialDir.empty() ? nullptr : request.initialDir.c_str();
    dialog.lpstrTitle = nullptr;
    dialog.Flags = request.flags;
    dialog.lpstrDefExt =
        request.defaultExtension.empty() ? nullptr : request.defaultExtension.c_str();
    // FALSE means a cancel as well as a failure; LastDialogError, asked right after, gives 0 for a
    // cancel.
    return GetOpenFileNameA(&dialog) != FALSE;
}

unsigned long Win32WindowSystem::LastDialogError() { return CommDlgExtendedError(); }

}  // namespace plugin
