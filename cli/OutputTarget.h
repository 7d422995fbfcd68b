#pragma once
// What a subcommand's --output may name: not nothing, not one of its inputs when that
// would get the other kind of content, and "-" for standard output.
#include <string>

#include <CLI/CLI.hpp>

namespace cli {

// The --output name of standard output.
inline const std::string kStandardOutput = "-";

// An empty name (an unset variable, say) is a usage error, not "no output".
void RefuseEmpty(CLI::Option& output);

// Whether output names the same existing file as input, through links of any kind.
bool SameFile(const std::string& output, const std::string& input);

// The usage error for output naming input, whose content is inputKind.
std::string OverwriteRefusal(const std::string& output, const char* inputKind,
                             const char* outputKind);

}  // namespace cli
