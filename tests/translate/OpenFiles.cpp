/*
 * Counts the entries Linux lists in /proc/self/fd.
 */
#include <filesystem>

#include "tests/translate/TranslateFixture.h"

int OpenFileCount() {
    int count = 0;
    // The iterator's own descriptor is counted too, so only differences matter.
    for ([[maybe_unused]] const auto& entry :
         std::filesystem::directory_iterator("/proc/self/fd"))
        ++count;
    return count;
}
