#include "cli/TerminalHost.h"

#include <csignal>

namespace cli {

namespace {

volatile std::sig_atomic_t interrupted = 0;

void OnInterrupt(int) { interrupted = 1; }

}  // namespace

TerminalHost::TerminalHost(scene::Scene& scene, std::ostream& out, bool showProgress)
    : MemoryHost(scene), out_(out), showProgress_(showProgress) {}

int TerminalHost::ProgressStart(const char* title, int showBar, ProgressCallback callback,
                                void* argument) {
    const int started = MemoryHost::ProgressStart(title, showBar, callback, argument);
    if (started) {
        // While the display is up, Ctrl-C is the user's cancel, as Esc is in the host.
        interrupted = 0;
        std::signal(SIGINT, OnInterrupt);
        title_ = title ? title : "";
    }
    return started;
}

void TerminalHost::ProgressUpdate(int percent, int showBar, const char* title) {
    MemoryHost::ProgressUpdate(percent, showBar, title);
    if (title) title_ = title;
    Draw(percent);
}

void TerminalHost::ProgressEnd() {
    MemoryHost::ProgressEnd();
    std::signal(SIGINT, SIG_DFL);
    if (showProgress_) out_ << "\r" << title_ << " done" << std::string(8, ' ') << std::endl;
}

int TerminalHost::GetCancel() {
    const int scripted = MemoryHost::GetCancel();
    return scripted || interrupted ? 1 : 0;
}

void TerminalHost::Draw(int percent) {
    if (showProgress_) out_ << "\r" << title_ << " " << percent << "%" << std::flush;
}

}  // namespace cli
