/*
 * Serves a scene held in memory through the host interface, with the window and progress calls
 * doing nothing.
 */
#include "scene/MemoryHost.h"

namespace scene {

HostWindow MemoryHost::AddRollupPage(HostModule, int, HostDialogProc, const char*, std::intptr_t,
                                     unsigned long, int) {
    return nullptr;
}

void MemoryHost::DeleteRollupPage(HostWindow) {}

const char* MemoryHost::GetDir(int which) {
    if (which != APP_MATLIB_DIR) return "";
    std::string dir = scene_.ResolvedMaterialLibraryDir();
    // Assigning equal text could still replace the buffer and invalidate a pointer returned
    // earlier.
    if (dir != dir_) dir_ = std::move(dir);
    return dir_.c_str();
}

int MemoryHost::ProgressStart(const char*, int, ProgressCallback, void*) { return 1; }

void MemoryHost::ProgressUpdate(int, int, const char*) {}

void MemoryHost::ProgressEnd() {}

int MemoryHost::GetCancel() { return 0; }

void MemoryHost::ForceCompleteRedraw(int) {}

}  // namespace scene
