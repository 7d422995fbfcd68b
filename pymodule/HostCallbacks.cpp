/*
 * Calls the host's functions for the run and turns a thrown exception into an answer. Calls go
 * through Guard, save for ProgressEnd's; Guard keeps the first exception in failure_ and refuses
 * later calls, and Rethrow gives the exception back when the run is over.
 */
#include "pymodule/HostCallbacks.h"

namespace pymodule {

bool Callbacks::Guard(const std::function<void()>& call) {
    // After a failure the call is not made, so the variable a caller's lambda would set keeps its
    // default.
    if (failure_) return false;
    try {
        call();
        return true;
    } catch (...) {
        failure_ = std::current_exception();
        return false;
    }
}

void Callbacks::Rethrow() const {
    if (failure_) std::rethrow_exception(failure_);
}

std::string Callbacks::ChooseTable(const std::string& initialDir) {
    std::string path;
    if (callbacks_.chooseTable) Guard([&] { path = callbacks_.chooseTable(initialDir); });
    return failure_ ? std::string() : path;
}

bool Callbacks::Ask(const std::string& text) {
    bool yes = false;
    if (callbacks_.ask) Guard([&] { yes = callbacks_.ask(text); });
    return yes && !failure_;
}

void Callbacks::ShowError(const std::string& text) {
    if (callbacks_.showError) Guard([&] { callbacks_.showError(text); });
}

void Callbacks::ShowInfo(const std::string& text) {
    if (callbacks_.showInfo) Guard([&] { callbacks_.showInfo(text); });
}

void Callbacks::Note(const std::string& text) {
    if (callbacks_.note) Guard([&] { callbacks_.note(text); });
}

void Callbacks::ProgressStart(const std::string& title) {
    if (callbacks_.progressStart) Guard([&] { callbacks_.progressStart(title); });
}

void Callbacks::ProgressUpdate(int percent) {
    if (callbacks_.progressUpdate) Guard([&] { callbacks_.progressUpdate(percent); });
}

void Callbacks::ProgressEnd() {
    // Ended even after a failure: the host's display must not stay up.
    if (!callbacks_.progressEnd) return;
    try {
        callbacks_.progressEnd();
    } catch (...) {
        // An earlier exception stays the one Rethrow throws.
        if (!failure_) failure_ = std::current_exception();
    }
}

bool Callbacks::Cancelled() {
    bool cancelled = false;
    if (callbacks_.cancelled) Guard([&] { cancelled = callbacks_.cancelled(); });
    // A kept failure counts as a cancel, which is how the run learns to stop:
    // CallbackHost::GetCancel then returns 1.
    return cancelled || failure_;
}

void Callbacks::Redraw() {
    if (callbacks_.redraw) Guard([&] { callbacks_.redraw(); });
}

}  // namespace pymodule
