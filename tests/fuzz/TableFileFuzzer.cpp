// Any bytes as a table file, every question answered Yes.
#include <cstddef>
#include <cstdint>

#include "tests/fuzz/TableRun.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::TableRunSettings settings;
    settings.answer = [](int) { return true; };
    settings.allYes = true;
    fuzz::RunTable(data, size, settings);
    return 0;
}
