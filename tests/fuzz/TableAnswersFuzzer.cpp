// Any bytes as a table file behind a header of five bytes: the settings, then one bit a
// question for the answers (1 Yes); questions past the 32nd are answered Yes.
#include <cstddef>
#include <cstdint>

#include "tests/fuzz/TableRun.h"

namespace {

constexpr std::size_t kHeader = 5;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < kHeader) return -1;
    const std::uint8_t settingBits = data[0];
    const std::uint32_t answers = static_cast<std::uint32_t>(data[1]) |
                                  static_cast<std::uint32_t>(data[2]) << 8 |
                                  static_cast<std::uint32_t>(data[3]) << 16 |
                                  static_cast<std::uint32_t>(data[4]) << 24;
    fuzz::TableRunSettings settings;
    settings.options.updateAll = settingBits & 1;
    settings.options.strict = (settingBits >> 1) & 1;
    settings.options.filter = (settingBits >> 2) & 1;
    settings.options.verbose = (settingBits >> 3) & 1;
    settings.answer = [answers](int question) { return question >= 32 || ((answers >> question) & 1u) != 0; };
    fuzz::RunTable(data + kHeader, size - kHeader, settings);
    return 0;
}
