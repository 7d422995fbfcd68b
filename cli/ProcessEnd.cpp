#include "cli/ProcessEnd.h"

#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <utility>
#include <vector>

#include "cli/StandardOutput.h"

namespace cli {
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kChecksMemory = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(leak_sanitizer) || __has_feature(memory_sanitizer)
constexpr bool kChecksMemory = true;
#else
constexpr bool kChecksMemory = false;
#endif
#else
constexpr bool kChecksMemory = false;
#endif

std::vector<std::shared_ptr<const void>>& Kept() {
    static std::vector<std::shared_ptr<const void>> kept;
    return kept;
}

}  // namespace

void KeepToEnd(std::shared_ptr<const void> what) { Kept().push_back(std::move(what)); }

int EndProcess(int status) {
    if (status == 0 && !kChecksMemory) {
        std::clog.flush();
        std::cerr.flush();
        // Nothing is lost past this point: what the command wrote to a file was closed and
        // checked by its writer, and standard output is flushed here, its failure reported.
        if (StandardOutputWritten() && std::fflush(nullptr) == 0) _exit(0);
        status = 2;
    }
    Kept().clear();
    return status;
}

}  // namespace cli
