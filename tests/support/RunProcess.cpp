#include "tests/support/RunProcess.h"

#include <sys/wait.h>

#include <cstdlib>
#include <sstream>

#include "tests/support/TempFolder.h"

namespace support {

namespace {

std::string ShellQuoted(const std::string& text) {
    std::string quoted = "'";
    for (const char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

}  // namespace

ProcessResult RunProcess(const std::string& program, const std::vector<std::string>& args,
                         const std::filesystem::path& folder, const std::string& input) {
    // The streams live apart, so that the folder holds only what the program writes.
    const TempFolder streams;
    const std::string in = streams.Write("in", input);
    std::string command = "cd " + ShellQuoted(folder.string()) + " && " + ShellQuoted(program);
    for (const std::string& arg : args) command += " " + ShellQuoted(arg);
    command += " <" + ShellQuoted(in) + " >" + ShellQuoted(streams / "out") + " 2>" +
               ShellQuoted(streams / "err");
    const int raw = std::system(command.c_str());
    ProcessResult result;
    result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    result.out = ReadBytes(streams / "out");
    result.err = ReadBytes(streams / "err");
    return result;
}

std::vector<std::string> LinesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

}  // namespace support
