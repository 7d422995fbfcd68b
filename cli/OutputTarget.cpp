#include "cli/OutputTarget.h"

#include <filesystem>
#include <system_error>

namespace cli {

void RefuseEmpty(CLI::Option& output) {
    output.check(CLI::Validator(
        [](const std::string& name) {
            return name.empty() ? std::string("an empty file name names no file") : std::string();
        },
        ""));
}

bool SameFile(const std::string& output, const std::string& input) {
    if (output.empty() || input.empty() || output == kStandardOutput) return false;
    std::error_code error;
    // A file that is not there yet is no input; equivalent answers false then.
    return std::filesystem::equivalent(output, input, error) && !error;
}

std::string OverwriteRefusal(const std::string& output, const char* inputKind,
                             const char* outputKind) {
    return "--output " + output + " is the " + inputKind + " being read; writing the " +
           outputKind + " there would replace it";
}

}  // namespace cli
