/*
 * Finds out whether an output would damage an input or cannot be written, and words the message.
 * Files are compared by device and inode, so neither links nor two spellings of a path hide a
 * clash. ToldOutputProblem asks OutputClash first and OutputRefusal only when there is no clash,
 * so it prints at most one problem.
 */
#include "cli/OutputTarget.h"

#include <sys/stat.h>
#include <unistd.h>

#include "files/AtomicFile.h"

namespace cli {

namespace {

// A regular file, as the system knows it once every link is followed; none for what
// is not there or not a regular file, which no write can lose.
struct Identity {
    bool regular = false;
    dev_t device = 0;
    ino_t inode = 0;

    bool operator==(const Identity& other) const {
        // Both sides must be regular, so two missing files, or a terminal used for input and
        // output, do not count as the same file. An empty Identity is therefore not even equal to
        // itself.
        return regular && other.regular && device == other.device && inode == other.inode;
    }
};

Identity IdentityOf(const struct stat& status) {
    return {S_ISREG(status.st_mode), status.st_dev, status.st_ino};
}

Identity IdentityOfDescriptor(int fd) {
    // Asking the descriptor finds the file behind a shell redirection, for which no path is known
    // here.
    struct stat status {};
    return fstat(fd, &status) == 0 ? IdentityOf(status) : Identity{};
}

Identity IdentityOfPath(const std::string& path) {
    struct stat status {};
    if (path.empty() || stat(path.c_str(), &status) != 0) return {};
    return IdentityOf(status);
}

Identity IdentityOfInput(const CommandInput& input) {
    return input.path == kStandardInput ? IdentityOfDescriptor(STDIN_FILENO) : IdentityOfPath(input.path);
}

// Where the output goes: a path is written where it is only when it names a device or
// an open descriptor; standard output always is.
bool WrittenWhereItIs(const CommandOutput& output) {
    return output.path == kStandardOutput || files::WritesInPlace(output.path);
}

std::string Described(const CommandInput& input, const CommandOutput& output) {
    const std::string place =
        input.path == kStandardInput ? "standard input" : input.path;
    // The input is named only when it is spelled differently from the output, as with a link or a
    // redirection; otherwise the label has said it already.
    return place == output.path ? std::string() : " (" + place + ")";
}

}  // namespace

void RefuseEmpty(CLI::Option& output) {
    output.check(CLI::Validator(
        [](const std::string& name) {
            // CLI11 takes an empty text from a check as acceptance and any other text as the
            // error.
            return name.empty() ? std::string("an empty file name names no file") : std::string();
        },
        ""));
}

std::string OutputClash(const CommandOutput& output, const std::vector<CommandInput>& inputs,
                        const char* mayReplace) {
    const Identity written = output.path == kStandardOutput ? IdentityOfDescriptor(STDOUT_FILENO)
                                                            : IdentityOfPath(output.path);
    for (const CommandInput& input : inputs) {
        // An output that does not exist yet has an empty Identity and so passes every input.
        if (!(IdentityOfInput(input) == written)) continue;
        // mayReplace is tested for null first, as a std::string cannot be made from null; the
        // kinds are then compared by their text, not by pointer.
        const bool replaceable = mayReplace && std::string(mayReplace) == input.kind;
        // Goes on instead of returning, because a later input of another kind may be the same file
        // and must still be refused.
        if (replaceable && !WrittenWhereItIs(output)) continue;
        return output.label + " is the " + input.kind + " being read" + Described(input, output) +
               "; writing the " + output.kind + " there would " +
               (WrittenWhereItIs(output) ? "write into it" : "replace it");
    }
    return {};
}

bool SameFile(const std::string& a, const std::string& b) { return IdentityOfPath(a) == IdentityOfPath(b); }

std::string OutputRefusal(const CommandOutput& output) {
    if (output.path.empty() || output.path == kStandardOutput) return {};
    return files::RefusalToWrite(output.path).Text();
}

bool ToldOutputProblem(std::ostream& err, const char* subcommand, const CommandOutput& output,
                       const std::vector<CommandInput>& inputs, const char* mayReplace,
                       const char* ending) {
    if (const std::string clash = OutputClash(output, inputs, mayReplace); !clash.empty()) {
        err << "chromabind " << subcommand << ": " << clash << ending;
        return true;
    }
    if (const std::string refusal = OutputRefusal(output); !refusal.empty()) {
        err << "chromabind: " << refusal << ending;
        return true;
    }
    return false;
}

}  // namespace cli
