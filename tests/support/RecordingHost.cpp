/*
 * Notes the progress, cancel and redraw calls in its own log and counters and passes them to the
 * host behind; the remaining calls go straight through. Two settings change the answers: a refused
 * start stops here, and a cancel script can turn a "no" from the host behind into a "yes".
 */
#include "tests/support/RecordingHost.h"

std::vector<int> ProgressLog::Percents() const {
    std::vector<int> percents;
    percents.reserve(updates.size());
    for (const auto& update : updates) percents.push_back(update.percent);
    return percents;
}

HostWindow RecordingHost::AddRollupPage(HostModule module, int dialogId, HostDialogProc proc,
                                        const char* title, std::intptr_t param,
                                        unsigned long flags, int category) {
    return inner_.AddRollupPage(module, dialogId, proc, title, param, flags, category);
}

void RecordingHost::DeleteRollupPage(HostWindow page) { inner_.DeleteRollupPage(page); }

INode* RecordingHost::GetRootNode() { return inner_.GetRootNode(); }

MtlBaseLib& RecordingHost::GetSceneMtls() { return inner_.GetSceneMtls(); }

const char* RecordingHost::GetDir(int which) { return inner_.GetDir(which); }

int RecordingHost::ProgressStart(const char* title, int showBar, ProgressCallback callback,
                                 void* argument) {
    ProgressStartCall call;
    call.title = title ? title : "";
    call.showBar = showBar;
    call.callback = callback;
    call.argument = argument;
    // The && keeps a refused start from reaching the host behind. Its answer, whatever non-zero
    // value it is, becomes 1.
    call.started = !refuseStart_ && inner_.ProgressStart(title, showBar, callback, argument) != 0;
    // Refused starts are logged too, with started false.
    progress_.starts.push_back(call);
    if (call.started) progress_.showing = true;
    return call.started ? 1 : 0;
}

void RecordingHost::ProgressUpdate(int percent, int showBar, const char* title) {
    ProgressUpdateCall call;
    call.percent = percent;
    call.showBar = showBar;
    // Tells a null title from an empty one, which look the same in call.title.
    call.hasTitle = title != nullptr;
    if (title) call.title = title;
    progress_.updates.push_back(call);
    inner_.ProgressUpdate(percent, showBar, title);
}

void RecordingHost::ProgressEnd() {
    ++progress_.ends;
    progress_.showing = false;
    inner_.ProgressEnd();
}

// Counting begins anew with each call. After CancelAfterPolls(2), polls one and two answer no and
// the third, 3 > 2, answers yes; with 0 the first already does.
void RecordingHost::CancelAfterPolls(long polls) {
    pollsBeforeCancel_ = polls;
    pollsSinceScript_ = 0;
}

int RecordingHost::GetCancel() {
    ++progress_.cancelPolls;
    ++pollsSinceScript_;
    const bool scripted = pollsBeforeCancel_ >= 0 && pollsSinceScript_ > pollsBeforeCancel_;
    // Asked on its own line, before the ||, so that the host behind sees each poll even when the
    // script has already decided.
    const bool asked = inner_.GetCancel() != 0;
    return scripted || asked ? 1 : 0;
}

void RecordingHost::ForceCompleteRedraw(int doDisabled) {
    ++redraws_;
    inner_.ForceCompleteRedraw(doDisabled);
}
