/*
 * Shows a run's progress on one rewritten terminal line and turns Ctrl-C into a flag that
 * GetCancel reports; the handler is installed from ProgressStart to ProgressEnd, and the flag
 * keeps its value until the next start.
 */
#include "cli/TerminalHost.h"

#include <csignal>

namespace cli {

namespace {

volatile std::sig_atomic_t interrupted = 0;

void OnInterrupt(int) { interrupted = 1; }

}  // namespace

TerminalHost::TerminalHost(scene::Scene& scene, std::ostream& out, bool showProgress)
    : MemoryHost(scene), out_(out), showProgress_(showProgress) {}

int TerminalHost::ProgressStart(const char* title, int, ProgressCallback, void*) {
    // While the display is up, Ctrl-C is the user's cancel, as Esc is in the host.
    interrupted = 0;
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
    // The spaces blank up to eight characters that a longer earlier title left on the line.
    if (showProgress_) out_ << "\r" << title_ << " done" << std::string(8, ' ') << std::endl;
}

int TerminalHost::GetCancel() { return interrupted ? 1 : 0; }

void TerminalHost::Draw(int percent) {
    if (showProgress_) out_ << "\r" << title_ << " " << percent << "%" << std::flush;
}

}  // namespace cli
