#include "tests/support/RunProcess.h"

#include <pty.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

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

// program with args in folder, standard input redirected as input says ("<file"; empty
// for this process's own).
ProcessResult RunRedirected(const std::string& program, const std::vector<std::string>& args,
                            const std::filesystem::path& folder, const std::string& input) {
    // The streams live apart, so that the folder holds only what the program writes.
    const TempFolder streams;
    std::string command = "cd " + ShellQuoted(folder.string()) + " && " + ShellQuoted(program);
    for (const std::string& arg : args) command += " " + ShellQuoted(arg);
    command += " " + input + " >" + ShellQuoted(streams / "out") + " 2>" +
               ShellQuoted(streams / "err");
    const int raw = std::system(command.c_str());
    ProcessResult result;
    result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    result.out = ReadBytes(streams / "out");
    result.err = ReadBytes(streams / "err");
    return result;
}

}  // namespace

ProcessResult RunProcess(const std::string& program, const std::vector<std::string>& args,
                         const std::filesystem::path& folder, const std::string& input) {
    const TempFolder streams;
    return RunRedirected(program, args, folder, "<" + ShellQuoted(streams.Write("in", input)));
}

ProcessResult RunOnTerminal(const std::string& program, const std::vector<std::string>& args,
                            const std::filesystem::path& folder, const std::string& typed) {
    // Whole lines, and no echo of them into what the program writes.
    termios settings{};
    cfmakeraw(&settings);
    settings.c_lflag |= ICANON;
    int master = -1;
    int terminal = -1;
    if (openpty(&master, &terminal, nullptr, &settings, nullptr) != 0) return {};
    ProcessResult result;
    // The shell takes no descriptor above 9: the program gets the terminal as this
    // process's own standard input, for the time of the run.
    const int own = dup(0);
    if (write(master, typed.data(), typed.size()) == static_cast<ssize_t>(typed.size()) &&
        own >= 0 && dup2(terminal, 0) == 0) {
        result = RunRedirected(program, args, folder, "");
        dup2(own, 0);
    }
    if (own >= 0) close(own);
    close(master);
    close(terminal);
    return result;
}

std::vector<std::string> LinesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

}  // namespace support
