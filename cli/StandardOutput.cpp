#include "cli/StandardOutput.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <iostream>

namespace cli {

void TakeStandardOutputErrors() { std::signal(SIGPIPE, SIG_IGN); }

bool StandardOutputWritten() {
    static bool reported = false;
    errno = 0;
    std::cout.flush();
    const bool failed = std::cout.fail() || std::fflush(stdout) != 0 || std::ferror(stdout);
    if (!failed) return true;
    if (!reported) {
        reported = true;
        // Known only when this flush is what failed; an earlier failure left no reason.
        const int number = errno;
        std::cerr << "chromabind: cannot write to standard output";
        if (number != 0) std::cerr << ": " << std::strerror(number);
        std::cerr << std::endl;
    }
    return false;
}

}  // namespace cli
