// Every subcommand's output aimed at what it reads, as a user may do by mistake: named
// through a link onto each input, named as each input, a file its owner made read-only,
// and the process killed outright in the middle of its write. Each case asserts the exit
// status, the message, and that every input is afterwards byte for byte what it was.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/ptrace.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "HeldWrite.h"
#include "tests/support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

enum class Attack { LinkOntoInput, NamedAsInput, Protected, KilledMidWrite };

const char* NameOf(Attack attack) {
    switch (attack) {
        case Attack::LinkOntoInput: return "a link onto";
        case Attack::NamedAsInput: return "named as";
        case Attack::Protected: return "a read-only file";
        case Attack::KilledMidWrite: return "killed while writing";
    }
    return "";
}

// A subcommand as the cases run it.
struct Command {
    // "OUT" stands for the output's name; without it the output is standard output.
    std::vector<std::string> args;
    // Each file it reads, and what the messages call it.
    std::vector<std::pair<std::string, std::string>> inputs;
    // How the messages name the output and what would be written there.
    std::string label;
    std::string written;
    // A name for an output of its own, with the extension it writes.
    std::string extension;
    // Standard input from this file; empty for none.
    std::string standardInput;

    bool ToStandardOutput() const {
        for (const std::string& arg : args) {
            if (arg == "OUT") return false;
        }
        return true;
    }
};

struct Case {
    const Command* command;
    Attack attack;
    // The input aimed at; empty for the attacks that aim at no input.
    std::string onto;
    int status;
    // What standard error says, in part; empty when nothing.
    std::string said;
    // The one case allowed: a scene file translated in place is replaced by the new one.
    bool replacesScene = false;
};

const std::map<std::string, std::string> kFiles = {
    {"scene.json", R"({"materials": ["Brick"], "root": {"children": [
  {"name": "wall", "object": "geometry", "wire": "#FC0000"},
  {"name": "pane", "object": "geometry", "wire": "#00FCFC"}]}}
)"},
    {"table.aci", "Brick\t1\nGlass\t4\n"},
    {"lib.json", R"(["Brick", {"name": "Glass", "color": "#88CCEE"}])"},
    {"colours.txt", "#FC0000\n0,252,252\n"},
    {"layers.txt", "Glass\tA-GLAZ\nConcrete\tS-*\n"},
};

class InputsKept : public ::testing::Test {
protected:
    void Prepare() {
        for (const auto& [name, bytes] : kFiles) work_.Write(name, bytes);
        fs::copy_file(std::string(CHROMABIND_EXAMPLES) + "/office.dxf", work_.Path() / "drawing.dxf",
                      fs::copy_options::overwrite_existing);
    }

    std::map<std::string, std::string> InputBytes() const {
        std::map<std::string, std::string> bytes;
        for (const auto& [name, kept] : kFiles) bytes[name] = support::ReadBytes(work_.Path() / name);
        bytes["drawing.dxf"] = support::ReadBytes(work_.Path() / "drawing.dxf");
        return bytes;
    }

    // Runs the case's command in the work folder with its output aimed as the case says;
    // answers the exit status (128 + the signal that ended it) and standard error.
    std::pair<int, std::string> Run(const Case& c, const std::string& output) {
        std::vector<std::string> words{CHROMABIND_COMMAND};
        for (const std::string& arg : c.command->args) words.push_back(arg == "OUT" ? output : arg);
        std::vector<char*> argv;
        for (std::string& word : words) argv.push_back(word.data());
        argv.push_back(nullptr);
        const std::string err = streams_ / "err";
        const std::string out = c.command->ToStandardOutput() ? output : streams_ / "out";
        const bool kill = c.attack == Attack::KilledMidWrite;
        const pid_t child = fork();
        if (child == 0) {
            // Only what is safe between fork and exec.
            if (chdir(work_.Path().c_str()) != 0) _exit(127);
            const std::string in = c.command->standardInput.empty() ? "/dev/null" : c.command->standardInput;
            const int input = open(in.c_str(), O_RDONLY);
            // Onto an input, standard output adds to it, as >> does.
            const bool ontoInput = c.command->ToStandardOutput() && !c.onto.empty();
            const int flags = ontoInput ? O_WRONLY | O_APPEND : O_WRONLY | O_CREAT | O_TRUNC;
            const int written = open(out.c_str(), flags, 0644);
            const int errors = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (input < 0 || written < 0 || errors < 0) _exit(126);
            dup2(input, 0);
            dup2(written, 1);
            dup2(errors, 2);
            // Root may write any file: it gives that up, as a user has none of it.
            if (c.attack == Attack::Protected && geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
                _exit(125);
            if (kill) ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);
            execv(CHROMABIND_COMMAND, argv.data());
            _exit(127);
        }
        if (kill) {
            const fs::path folder = work_.Path();
            const bool held = HoldAtWrite(child, [&](const fs::path& file) {
                return c.command->ToStandardOutput() ? file == folder / output
                                                     : IsTemporaryFile(file, folder, output);
            });
            EXPECT_TRUE(held) << "the command never came to write its output";
            ::kill(child, SIGKILL);
        }
        int raw = 0;
        waitpid(child, &raw, 0);
        const int status = WIFSIGNALED(raw) ? 128 + WTERMSIG(raw) : WEXITSTATUS(raw);
        return {status, support::ReadBytes(err)};
    }

    // Aims the output as the case says; answers its name on the command line.
    std::string Aim(const Case& c) {
        const std::string own = "out" + c.command->extension;
        switch (c.attack) {
            case Attack::LinkOntoInput: {
                const std::string link = "link" + c.command->extension;
                fs::create_symlink(c.onto, work_.Path() / link);
                return link;
            }
            case Attack::NamedAsInput: return c.onto;
            case Attack::Protected: {
                work_.Write(own, "old\n");
                fs::permissions(work_.Path() / own, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
                // Any user may make files in the folder: only the file's own mode refuses.
                fs::permissions(work_.Path(), fs::perms::all);
                return own;
            }
            case Attack::KilledMidWrite: work_.Write(own, "old\n"); return own;
        }
        return own;
    }

    support::TempFolder work_;
    support::TempFolder streams_;
};

// The usage error for an output aimed at an input.
std::string Clash(const Command& command, const std::string& output, const std::string& input) {
    std::string kind;
    for (const auto& [name, what] : command.inputs) {
        if (name == input) kind = what;
    }
    const std::string shown = input == "colours.txt" ? "standard input" : input;
    const bool toStandardOutput = command.ToStandardOutput();
    // What the scene writers make is told by the name.
    const std::string extension = fs::path(output).extension().string();
    const std::string written =
        command.written == "glTF" && extension != ".glb" && extension != ".gltf" ? "scene" : command.written;
    return (toStandardOutput ? "standard output" : command.label + " " + output) + " is the " + kind +
           " being read" + (toStandardOutput || output != input ? " (" + shown + ")" : "") + "; writing the " +
           written + " there would " + (toStandardOutput ? "write into it" : "replace it");
}

TEST_F(InputsKept, NoOutputOfAnySubcommandChangesAnInput) {
    using Inputs = std::vector<std::pair<std::string, std::string>>;
    const Inputs sceneTableLibrary = {{"scene.json", "scene"}, {"table.aci", "table"}, {"lib.json", "material library"}};
    const Inputs sceneLibrary = {{"scene.json", "scene"}, {"lib.json", "material library"}};
    const Command commands[] = {
        {{"translate", "scene.json", "table.aci", "--materials", "lib.json", "--quiet", "-o", "OUT"},
         sceneTableLibrary, "--output", "glTF", ".glb", ""},
        {{"translate", "drawing.dxf", "table.aci", "--quiet", "-o", "OUT"},
         {{"drawing.dxf", "scene"}, {"table.aci", "table"}}, "--output", "glTF", ".glb", ""},
        {{"translate", "drawing.dxf", "table.aci", "--layers", "layers.txt", "--quiet", "-o", "OUT"},
         {{"drawing.dxf", "scene"}, {"table.aci", "table"}, {"layers.txt", "layer table"}}, "--output", "glTF",
         ".glb", ""},
        {{"translate", "scene.json", "table.aci", "--quiet", "-o", "-"},
         {{"scene.json", "scene"}, {"table.aci", "table"}}, "", "scene", ".txt", ""},
        {{"convert", "scene.json", "OUT", "--materials", "lib.json"}, sceneLibrary, "OUT", "glTF", ".glb", ""},
        {{"convert", "drawing.dxf", "OUT"}, {{"drawing.dxf", "scene"}}, "OUT", "scene", ".json", ""},
        {{"draft", "scene.json", "-o", "OUT", "--materials", "lib.json"}, sceneLibrary, "--output", "table", ".aci", ""},
        {{"draft", "scene.json"}, {{"scene.json", "scene"}}, "", "table", ".txt", ""},
        {{"draft", "drawing.dxf", "--layers", "OUT"}, {{"drawing.dxf", "scene"}}, "--layers", "layer table", ".txt", ""},
        {{"check", "table.aci", "--layers", "layers.txt", "--scene", "drawing.dxf"},
         {{"table.aci", "table"}, {"layers.txt", "layer table"}, {"drawing.dxf", "scene"}}, "", "findings", ".txt", ""},
        {{"check", "table.aci", "--scene", "scene.json", "--materials", "lib.json"}, sceneTableLibrary, "",
         "findings", ".txt", ""},
        {{"match"}, {{"colours.txt", "colour list"}}, "", "answers", ".txt", "colours.txt"},
    };
    std::vector<Case> cases;
    for (const Command& command : commands) {
        for (const auto& [input, kind] : command.inputs) {
            for (const Attack attack : {Attack::LinkOntoInput, Attack::NamedAsInput}) {
                const std::string output = attack == Attack::LinkOntoInput ? "link" + command.extension : input;
                Case c{&command, attack, input, 2, "chromabind " + command.args[0] + ": " + Clash(command, output, input)};
                const bool named = attack == Attack::NamedAsInput && !command.ToStandardOutput();
                // Only translate and convert look at the extension, and refuse these first.
                const std::string extension = fs::path(input).extension().string();
                const bool sceneExtension = extension == ".json" || extension == ".glb" || extension == ".gltf";
                if (named && command.args[0] != "draft" && !sceneExtension)
                    c.said = (command.args[0] == "translate" ? "--output" : "OUT") +
                             std::string(": cannot write \"") + extension + "\" files";
                if (named && command.args[0] == "translate" && input == "scene.json")
                    c = Case{&command, attack, input, 0, "", true};
                cases.push_back(c);
            }
        }
        if (!command.ToStandardOutput())
            cases.push_back({&command, Attack::Protected, "", 2,
                             "chromabind: out" + command.extension + ": cannot replace it: Permission denied\n"});
        cases.push_back({&command, Attack::KilledMidWrite, "", 128 + SIGKILL, ""});
    }

    for (const Case& c : cases) {
        std::string named;
        for (const std::string& arg : c.command->args) named += arg + " ";
        SCOPED_TRACE(named + "with the output " + NameOf(c.attack) + " " + c.onto);
        fs::remove_all(work_.Path());
        fs::create_directory(work_.Path());
        Prepare();
        const std::map<std::string, std::string> before = InputBytes();
        const std::string output = Aim(c);
        const std::vector<std::string> entries = work_.Entries();

        const auto [status, err] = Run(c, output);
        EXPECT_EQ(status, c.status) << err;
        if (c.attack == Attack::KilledMidWrite) {
            // Whatever it said before it was killed.
        } else if (c.said.empty()) {
            EXPECT_EQ(err, "") << err;
        } else {
            EXPECT_NE(err.find(c.said), std::string::npos) << err << "\nwanted: " << c.said;
        }
        std::map<std::string, std::string> after = InputBytes();
        if (c.replacesScene) {
            EXPECT_NE(after["scene.json"], before.at("scene.json"));
            after["scene.json"] = before.at("scene.json");
        }
        EXPECT_TRUE(after == before) << "an input changed";
        EXPECT_EQ(work_.Entries(), entries) << "a file was left or lost";
        const bool oldKept = c.attack == Attack::Protected || c.attack == Attack::KilledMidWrite;
        if (oldKept && !c.command->ToStandardOutput()) {
            EXPECT_EQ(support::ReadBytes(work_.Path() / output), "old\n");
        }
        if (c.attack == Attack::LinkOntoInput) {
            EXPECT_TRUE(fs::is_symlink(work_.Path() / output));
        }
    }
}

}  // namespace
