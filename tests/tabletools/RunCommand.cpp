/*
 * Runs the command through the shell inside a temporary folder and collects its exit status and
 * output. Run sends both output streams to files in that folder, waits for the shell, then reads
 * them back. Input files must be placed with Write or CopyFixture before Run.
 */
#include "RunCommand.h"

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace {

std::string ShellQuoted(const std::string& text) {
    std::string quoted = "'";
    // A single quote cannot stand inside single quotes: close, add an escaped one, reopen, so it's
    // becomes 'it'\''s'.
    for (const char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

}  // namespace

WorkFolder::WorkFolder() {
    std::string pattern = (fs::temp_directory_path() / "tabletools-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a work folder");
    path_ = pattern;
}

WorkFolder::~WorkFolder() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
}

std::string WorkFolder::Write(const std::string& name, const std::string& bytes) const {
    const std::string path = *this / name;
    std::ofstream file(path, std::ios::binary);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return path;
}

std::string WorkFolder::CopyFixture(const std::string& name) const {
    return Write(name, ReadBytes(std::string(TABLETOOLS_FIXTURES) + "/" + name));
}

CommandResult WorkFolder::Run(const std::vector<std::string>& args) const {
    // The && keeps the command from running elsewhere when cd fails; cd happens in the shell, so
    // the test's own working folder stays.
    std::string command = "cd " + ShellQuoted(path_) + " && " + ShellQuoted(CHROMABIND_COMMAND);
    for (const std::string& arg : args) command += " " + ShellQuoted(arg);
    command += " </dev/null >.out 2>.err";
    const int raw = std::system(command.c_str());
    CommandResult result;
    result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    result.out = ReadBytes(*this / ".out");
    result.err = ReadBytes(*this / ".err");
    return result;
}

std::string ReadBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

std::vector<std::string> LinesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    // A last line without LF still counts, and a CR stays: "a\r\nb" gives "a\r" and "b".
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}
