#pragma once
// Runs a built program as a user would: in a folder, with arguments and standard input.
#include <filesystem>
#include <string>
#include <vector>

namespace support {

struct ProcessResult {
    // The exit status; -1 when the program did not exit by itself.
    int status = -1;
    std::string out;
    std::string err;
};

// program with args in folder, input on its standard input.
ProcessResult RunProcess(const std::string& program, const std::vector<std::string>& args,
                         const std::filesystem::path& folder, const std::string& input = "");

// As RunProcess, with standard input a pseudo-terminal on which typed was typed ahead:
// prompts that only a terminal gets are answered by its lines.
ProcessResult RunOnTerminal(const std::string& program, const std::vector<std::string>& args,
                            const std::filesystem::path& folder, const std::string& typed);

// The lines of text, without their line ends.
std::vector<std::string> LinesOf(const std::string& text);

}  // namespace support
