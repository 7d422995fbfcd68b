#include "cli/TerminalHost.h"

#include <csignal>

namespace cli {

namespace {

volatile std::sig_atomic_t interrupted = 0;

void OnInterrupt(int signal) {
    if (interrupted) {
        // The run has not stopped since the first: the user wants out now.
        std::signal(signal, SIG_DFL);
        std::raise(signal);
        return;
    }
    interrupted = 1;
}

}  // namespace

TerminalHost::TerminalHost(scene::Scene& scene, std::ostream& out, bool showProgress)
    : MemoryHost(scene), out_(out), showProgress_(showProgress) {}

int TerminalHost::ProgressStart(const char* title, int, ProgressCallback, void*) {
    // While the display is up, Ctrl-C is the user's cancel, as Esc is in the host.
    interrupted = 0;
    cancelled_ = false;
    handled_ = 0;
    std::signal(SIGINT, OnInterrupt);
    title_ = title ? title : "";
    return 1;
}

void TerminalHost::ProgressUpdate(int percent, int, const char* title) {
    if (title) title_ = title;
    Draw(percent);
}

void TerminalHost::ProgressEnd() {
    std::signal(SIGINT, SIG_DFL);
    if (showProgress_) {
        out_ << "\r" << title_ << (cancelled_ ? " cancelled" : " done") << std::string(8, ' ')
             << std::endl;
    }
}

int TerminalHost::GetCancel() {
    if (interrupted) {
        cancelled_ = true;
        return 1;
    }
    ++handled_;
    return 0;
}

void TerminalHost::Draw(int percent) {
    if (showProgress_) out_ << "\r" << title_ << " " << percent << "%" << std::flush;
}

}  // namespace cli
