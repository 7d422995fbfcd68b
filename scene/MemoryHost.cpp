#include "scene/MemoryHost.h"

namespace scene {

std::vector<int> ProgressLog::Percents() const {
    std::vector<int> percents;
    percents.reserve(updates.size());
    for (const auto& update : updates) percents.push_back(update.percent);
    return percents;
}

HostWindow MemoryHost::AddRollupPage(HostModule, int, HostDialogProc, const char*, std::intptr_t,
                                     unsigned long, int) {
    return nullptr;
}

void MemoryHost::DeleteRollupPage(HostWindow) {}

const char* MemoryHost::GetDir(int which) {
    if (which != APP_MATLIB_DIR) return "";
    std::string dir = scene_.ResolvedMaterialLibraryDir();
    if (dir != dir_) dir_ = std::move(dir);
    return dir_.c_str();
}

int MemoryHost::ProgressStart(const char* title, int showBar, ProgressCallback callback,
                              void* argument) {
    ProgressStartCall call;
    call.title = title ? title : "";
    call.showBar = showBar;
    call.callback = callback;
    call.argument = argument;
    call.started = !refuseStart_;
    progress_.starts.push_back(call);
    if (call.started) progress_.showing = true;
    return call.started ? 1 : 0;
}

void MemoryHost::ProgressUpdate(int percent, int showBar, const char* title) {
    ProgressUpdateCall call;
    call.percent = percent;
    call.showBar = showBar;
    call.hasTitle = title != nullptr;
    if (title) call.title = title;
    progress_.updates.push_back(call);
}

void MemoryHost::ProgressEnd() {
    ++progress_.ends;
    progress_.showing = false;
}

void MemoryHost::CancelAfterPolls(long polls) {
    pollsBeforeCancel_ = polls;
    pollsSinceScript_ = 0;
}

int MemoryHost::GetCancel() {
    ++progress_.cancelPolls;
    ++pollsSinceScript_;
    return pollsBeforeCancel_ >= 0 && pollsSinceScript_ > pollsBeforeCancel_ ? 1 : 0;
}

void MemoryHost::ForceCompleteRedraw(int) { ++redraws_; }

}  // namespace scene
