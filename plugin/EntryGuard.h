#pragma once
// The host calls the plug-in from its message loop and its loader, which no C++
// exception may cross. Memory running out inside such a call ends what the call was
// doing as an error box does: the run's scopes have taken back its undo group and ended
// the progress display on the way out, so nothing is left half-changed, and the call
// returns its answer for failure.
#include <new>

#include "host/HostTypes.h"

namespace plugin {

// An error box that needs no memory of its own; owner none shows it without an owner.
void ShowOutOfMemory(HostWindow owner) noexcept;

template <typename Result, typename Body>
Result Guarded(HostWindow owner, Result failure, Body&& body) noexcept {
    try {
        return body();
    } catch (const std::bad_alloc&) {
        ShowOutOfMemory(owner);
        return failure;
    }
}

}  // namespace plugin
