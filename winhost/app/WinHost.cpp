/*
 * Connects the host interface that plugins call to the window's parts. Rollup pages go to the
 * panel, progress and cancel queries to the status bar, and redraws to the callback given at
 * construction. The panel and the status bar are held by the base code's caller and must outlive
 * this object.
 */
#include "winhost/app/WinHost.h"

#include <windows.h>

#include <string>
#include <utility>

#include "winhost/app/RollupPanel.h"
#include "winhost/app/StatusBar.h"

namespace winhost {

WinHost::WinHost(scene::Scene& scene, RollupPanel& panel, StatusBar& status,
                 std::function<void()> redraw)
    : MemoryHost(scene), panel_(panel), status_(status), redraw_(std::move(redraw)) {}

HostWindow WinHost::AddRollupPage(HostModule module, int dialogId, HostDialogProc proc,
                                  const char* title, std::intptr_t param, unsigned long flags,
                                  int category) {
    return panel_.AddPage(module, dialogId, proc, title, param, flags, category);
}

void WinHost::DeleteRollupPage(HostWindow page) { panel_.DeletePage(page); }

const char* WinHost::GetDir(int which) {
    const char* dir = MemoryHost::GetDir(which);
    if (which != APP_MATLIB_DIR || !dir[0]) return dir;
    const DWORD attributes = GetFileAttributesA(dir);
    // The invalid value has every bit set, the directory bit included, so it must be ruled out
    // first.
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) return dir;
    const std::string& sceneFolder = GetScene().Folder();
    status_.SetText(std::string("The material-library folder ") + dir +
                    " does not exist; the dialog starts in the scene's folder");
    // Left to itself, the dialog would start in a folder of an earlier session.
    fallback_ = sceneFolder;
    // The text is kept in a member because the caller gets only a pointer; the next fallback
    // overwrites it.
    return fallback_.c_str();
}

// The callback and its argument are not used: a run learns of Esc by polling GetCancel.
int WinHost::ProgressStart(const char* title, int, ProgressCallback, void*) {
    status_.StartProgress(title);
    return 1;
}

void WinHost::ProgressUpdate(int percent, int, const char* title) {
    status_.UpdateProgress(percent, title);
}

void WinHost::ProgressEnd() { status_.EndProgress(); }

int WinHost::GetCancel() { return status_.CancelRequested() ? 1 : 0; }

void WinHost::ForceCompleteRedraw(int) {
    if (redraw_) redraw_();
}

}  // namespace winhost
