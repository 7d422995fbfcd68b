/*
 * Answers the run's host interface from the caller's scene and passes progress, cancel and redraw
 * to the callbacks.
 */
#include "pymodule/CallbackHost.h"

namespace pymodule {

HostWindow CallbackHost::AddRollupPage(HostModule, int, HostDialogProc, const char*, std::intptr_t,
                                       unsigned long, int) {
    return nullptr;
}

void CallbackHost::DeleteRollupPage(HostWindow) {}

const char* CallbackHost::GetDir(int which) {
    return which == APP_MATLIB_DIR ? materialDir_.c_str() : "";
}

int CallbackHost::ProgressStart(const char* title, int, ProgressCallback, void*) {
    // A host used for a second run starts counting afresh.
    cancelled_ = false;
    handled_ = 0;
    callbacks_.ProgressStart(title ? title : "");
    return 1;
}

void CallbackHost::ProgressUpdate(int percent, int, const char*) {
    callbacks_.ProgressUpdate(percent);
}

void CallbackHost::ProgressEnd() { callbacks_.ProgressEnd(); }

int CallbackHost::GetCancel() {
    // A cancel sticks: the callback is not asked again. Answers of no, no, yes leave handled_ at
    // 2.
    if (cancelled_ || callbacks_.Cancelled()) {
        cancelled_ = true;
        return 1;
    }
    ++handled_;
    return 0;
}

void CallbackHost::ForceCompleteRedraw(int) { callbacks_.Redraw(); }

}  // namespace pymodule
