/*
 * Each scope keeps one flag that is cleared before the host is called, so Accept or End takes
 * effect once and the destructor that follows does nothing more.
 */
#include "translate/RunScopes.h"

#include "host/Hold.h"
#include "host/Interface.h"

namespace translate {

UndoGroup::UndoGroup() { theHold.Begin(); }

UndoGroup::~UndoGroup() {
    if (open_) theHold.Cancel();
}

void UndoGroup::Accept(const char* label) {
    if (!open_) return;
    open_ = false;
    theHold.Accept(label);
}

ProgressDisplay::~ProgressDisplay() { End(); }

bool ProgressDisplay::Start(const char* title, int showBar, ProgressCallback callback,
                            void* argument) {
    // Only a non-zero answer counts as showing; after a refusal End must not reach the host.
    showing_ = host_.ProgressStart(title, showBar, callback, argument) != 0;
    return showing_;
}

void ProgressDisplay::End() {
    if (!showing_) return;
    showing_ = false;
    host_.ProgressEnd();
}

}  // namespace translate
