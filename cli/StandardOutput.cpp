#include "cli/StandardOutput.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <iostream>

namespace cli {

namespace {

bool reported = false;

void Report(const char* reason) {
    if (reported) return;
    reported = true;
    std::cerr << "chromabind: cannot write to standard output";
    if (reason && *reason) std::cerr << ": " << reason;
    std::cerr << std::endl;
}

}  // namespace

void TakeStandardOutputErrors() {
    std::signal(SIGPIPE, SIG_IGN);
    // Past the size limit (ulimit -f) a write fails with EFBIG, reported as any other.
    std::signal(SIGXFSZ, SIG_IGN);
}

void ReportStandardOutputFailure(const char* reason) { Report(reason); }

bool StandardOutputWritten() {
    errno = 0;
    std::cout.flush();
    const bool failed = std::cout.fail() || std::fflush(stdout) != 0 || std::ferror(stdout);
    if (!failed) return true;
    // The reason is known only when this flush is what failed.
    const int number = errno;
    Report(number != 0 ? std::strerror(number) : nullptr);
    return false;
}

}  // namespace cli
