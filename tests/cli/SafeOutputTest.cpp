// The built command never loses a file and never reports a failure as success: its
// output refused where it would replace an input, standard output that cannot be
// written, runs that stop early or are cancelled with Ctrl-C. Run as a separate
// process with its standard streams wired as each case needs.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/TempFolder.h"

namespace fs = std::filesystem;

extern char** environ;

namespace {

// Where the child's standard output goes.
enum class Sink { File, Full, ClosedPipe };

struct Outcome {
    // The exit status, or 128 + the signal that ended the process, as a shell says.
    int status = -1;
    // Whether a signal ended the process.
    bool signalled = false;
    std::string out;
    std::string err;
};

std::string Slurp(const fs::path& path) { return support::ReadBytes(path); }

std::size_t Occurrences(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

class SafeOutput : public ::testing::Test {
protected:
    SafeOutput() {
        Write("scene.json", R"({"materials": ["Brick", "Glass"], "root": {"children": [
  {"name": "wall", "object": "geometry", "wire": "#FC0000"},
  {"name": "pane", "object": "geometry", "wire": "#00FCFC"},
  {"name": "tree", "object": "geometry", "wire": "#00FC00"}]}}
)");
        Write("table.aci", "Brick\t1\nGlass\t4\n");
        sceneText = Slurp(folder / "scene.json");
        tableText = Slurp(folder / "table.aci");
    }

    void Write(const std::string& name, const std::string& bytes) { temp_.Write(name, bytes); }

    std::vector<std::string> Entries() const { return temp_.Entries(); }

    // Starts chromabind ARGS in the folder: standard input from stdinFd (or empty),
    // standard output to sink, standard error to errFd (or a file).
    pid_t Start(const std::vector<std::string>& args, Sink sink, int stdinFd = -1,
                int errFd = -1) {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
        if (stdinFd >= 0) {
            posix_spawn_file_actions_adddup2(&actions, stdinFd, 0);
        } else {
            posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        }
        int ends[2] = {-1, -1};
        if (sink == Sink::ClosedPipe) {
            EXPECT_EQ(pipe(ends), 0);
            close(ends[0]);
            posix_spawn_file_actions_adddup2(&actions, ends[1], 1);
        } else {
            posix_spawn_file_actions_addopen(
                &actions, 1, sink == Sink::Full ? "/dev/full" : "stdout.txt",
                O_WRONLY | O_CREAT | O_TRUNC, 0644);
        }
        if (errFd >= 0) {
            posix_spawn_file_actions_adddup2(&actions, errFd, 2);
        } else {
            posix_spawn_file_actions_addopen(&actions, 2, "stderr.txt",
                                             O_WRONLY | O_CREAT | O_TRUNC, 0644);
        }
        // The command must meet SIGPIPE and SIGINT as a shell hands them over.
        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        sigset_t defaults;
        sigemptyset(&defaults);
        sigaddset(&defaults, SIGPIPE);
        sigaddset(&defaults, SIGINT);
        posix_spawnattr_setsigdefault(&attributes, &defaults);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);

        std::vector<std::string> words{CHROMABIND_COMMAND};
        words.insert(words.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (std::string& word : words) argv.push_back(word.data());
        argv.push_back(nullptr);
        pid_t child = -1;
        EXPECT_EQ(posix_spawn(&child, CHROMABIND_COMMAND, &actions, &attributes, argv.data(),
                              environ),
                  0);
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attributes);
        if (ends[1] >= 0) close(ends[1]);
        return child;
    }

    Outcome Finish(pid_t child, Sink sink) {
        int raw = 0;
        waitpid(child, &raw, 0);
        Outcome outcome;
        outcome.signalled = WIFSIGNALED(raw);
        outcome.status = outcome.signalled ? 128 + WTERMSIG(raw) : WEXITSTATUS(raw);
        if (sink == Sink::File) outcome.out = Slurp(folder / "stdout.txt");
        outcome.err = Slurp(folder / "stderr.txt");
        fs::remove(folder / "stdout.txt");
        fs::remove(folder / "stderr.txt");
        return outcome;
    }

    Outcome Run(const std::vector<std::string>& args, Sink sink = Sink::File,
                const std::string& input = "") {
        Write("stdin.txt", input);
        const int in = open((folder / "stdin.txt").c_str(), O_RDONLY);
        const Outcome outcome = Finish(Start(args, sink, in), sink);
        close(in);
        fs::remove(folder / "stdin.txt");
        return outcome;
    }

    support::TempFolder temp_;
    const fs::path& folder = temp_.Path();
    std::string sceneText;
    std::string tableText;
};

// Writing the output would replace an input with the other kind of content, or names
// nothing at all: a usage error before anything is read, and every file as it was.
TEST_F(SafeOutput, OutputThatWouldReplaceAnInputOrNamesNothingIsAUsageError) {
    // A table kept under a scene file's extension: only the same-file check stops it.
    fs::copy_file(folder / "table.aci", folder / "table.json");
    fs::create_symlink("table.json", folder / "table-link.json");
    fs::create_hard_link(folder / "table.json", folder / "table-name.json");
    const std::vector<std::string> before = Entries();
    const struct {
        std::vector<std::string> args;
        const char* message;
    } cases[] = {
        {{"draft", "scene.json", "-o", "scene.json"}, "is the scene being read"},
        {{"draft", "scene.json", "-o", "./scene.json"}, "is the scene being read"},
        {{"translate", "scene.json", "table.aci", "-o", "table.aci", "-y"},
         "cannot write \".aci\" files"},
        {{"translate", "scene.json", "table.json", "-o", "table.json", "-y"},
         "is the table being read"},
        {{"translate", "scene.json", "table.json", "-o", "table-link.json"},
         "is the table being read"},
        {{"translate", "scene.json", "table-name.json", "-o", "table.json"},
         "is the table being read"},
        {{"translate", "scene.json", "table.aci", "-o", ""}, "an empty file name"},
        {{"draft", "scene.json", "-o", ""}, "an empty file name"},
        {{"translate", "scene.json", "table.aci", "--report", "-o", "-"},
         "both write to standard output"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args[0] + " -o " + c.args[c.args.size() - 1]);
        const Outcome outcome = Run(c.args);
        EXPECT_EQ(outcome.status, 2) << outcome.err;
        EXPECT_NE(outcome.err.find(c.message), std::string::npos) << outcome.err;
        EXPECT_EQ(outcome.out, "");
        EXPECT_EQ(Slurp(folder / "scene.json"), sceneText);
        EXPECT_EQ(Slurp(folder / "table.aci"), tableText);
        EXPECT_EQ(Slurp(folder / "table.json"), tableText);
        EXPECT_EQ(Entries(), before);
    }
    // The same kind of content in its own place stays allowed: translating in place.
    EXPECT_EQ(Run({"translate", "scene.json", "table.aci", "--quiet", "-o", "scene.json"}).status,
              0);
    EXPECT_NE(Slurp(folder / "scene.json"), sceneText);
}

// "-" and the names of standard output are written to as they are.
TEST_F(SafeOutput, StandardOutputIsWrittenDirectly) {
    for (const std::string name : {"-", "/dev/stdout", "/proc/self/fd/1"}) {
        SCOPED_TRACE(name);
        const Outcome scene = Run({"translate", "scene.json", "table.aci", "--quiet", "-o", name});
        EXPECT_EQ(scene.status, 0) << scene.err;
        const auto document = nlohmann::json::parse(scene.out, nullptr, false);
        ASSERT_FALSE(document.is_discarded()) << scene.out;
        EXPECT_EQ(document["root"]["children"][0]["material"], "Brick");

        const Outcome table = Run({"draft", "scene.json", "-o", name});
        EXPECT_EQ(table.status, 0) << table.err;
        EXPECT_EQ(table.out, "\t1\n\t3\n\t4\n");
    }
    EXPECT_EQ(Entries(), (std::vector<std::string>{"scene.json", "table.aci"}));
}

// A full device or a reader that went away: one line on standard error and status 2,
// whatever the subcommand, and an output file is written before the report is lost.
TEST_F(SafeOutput, StandardOutputThatCannotBeWrittenFailsEverySubcommand) {
    const std::vector<std::vector<std::string>> commands = {
        {"match", "#FC0000", "#00FC00"},
        {"check", "table.aci"},
        {"draft", "scene.json"},
        {"draft", "scene.json", "-o", "-"},
        {"translate", "scene.json", "table.aci", "--quiet", "-o", "-"},
        {"translate", "scene.json", "table.aci", "--quiet", "--report", "-o", "out.json"},
    };
    for (const Sink sink : {Sink::Full, Sink::ClosedPipe}) {
        for (const auto& args : commands) {
            SCOPED_TRACE(args[0] + " " + args[args.size() - 1] +
                         (sink == Sink::Full ? " to /dev/full" : " to a closed pipe"));
            const Outcome outcome = Finish(Start(args, sink), sink);
            EXPECT_EQ(outcome.status, 2) << outcome.err;
            EXPECT_EQ(Occurrences(outcome.err, "standard output"), 1u) << outcome.err;
            EXPECT_EQ(Occurrences(outcome.err, "chromabind: cannot write to standard output"), 1u)
                << outcome.err;
            // With the system's reason, where the system gives one.
            if (sink == Sink::Full) {
                EXPECT_NE(outcome.err.find(std::strerror(ENOSPC)), std::string::npos) << outcome.err;
            }
        }
        ASSERT_TRUE(fs::exists(folder / "out.json"));
        EXPECT_NE(Slurp(folder / "out.json").find("\"Brick\""), std::string::npos);
        fs::remove(folder / "out.json");
    }
}

// A run that succeeds ends without freeing its scene: what it wrote is whole all the
// same, standard output's last buffered bytes among it.
TEST_F(SafeOutput, ASucceedingRunEndsWithEveryOutputWhole) {
    constexpr int kNodes = 3000;
    std::string scene = R"({"materials": ["Brick", "Glass"], "root": {"children": [)";
    for (int i = 0; i < kNodes; ++i) {
        scene += (i ? ",\n" : "\n") + std::string(R"({"name": "node )") + std::to_string(i) +
                 R"(", "object": "geometry", "wire": ")" + (i % 2 ? "#FC0000" : "#00FCFC") + "\"}";
    }
    Write("many.json", scene + "]}}\n");
    const Outcome translated = Run({"translate", "many.json", "table.aci", "--quiet", "--report", "-o", "out.json"});
    EXPECT_EQ(translated.status, 0) << translated.err;
    EXPECT_EQ(translated.err, "");
    EXPECT_EQ(Occurrences(translated.out, "\n"), static_cast<std::size_t>(kNodes) + 1);
    const std::string last = "node " + std::to_string(kNodes - 1) + "\t#FC0000\t1\t-\tBrick\n";
    EXPECT_EQ(translated.out.substr(translated.out.size() - last.size()), last);
    const auto written = nlohmann::json::parse(Slurp(folder / "out.json"), nullptr, false);
    ASSERT_FALSE(written.is_discarded());
    EXPECT_EQ(written["root"]["children"].size(), static_cast<std::size_t>(kNodes));
    EXPECT_EQ(written["root"]["children"][kNodes - 1]["material"], "Brick");

    const Outcome converted = Run({"convert", "out.json", "copy.json"});
    EXPECT_EQ(converted.status, 0) << converted.err;
    EXPECT_EQ(Slurp(folder / "copy.json"), Slurp(folder / "out.json"));
}

// A run that stops before its end says why, in one line after what stopped it, and
// that nothing was written.
TEST_F(SafeOutput, AStoppedRunSaysWhyAndThatNothingWasWritten) {
    Write("twice.aci", "Brick\t1\nGlass\t1\n");
    fs::create_directory(folder / "folder.aci");
    const struct {
        std::vector<std::string> args;
        const char* input;
        const char* said;
    } cases[] = {
        {{"translate", "scene.json", "twice.aci"}, "n\n",
         "Continue? [y/N] chromabind: stopped by the answer No; nothing was written\n"},
        {{"translate", "scene.json", "twice.aci"}, "",
         "chromabind: stopped: no answer on standard input, taken as No; nothing was written\n"},
        {{"translate", "scene.json"}, "",
         "chromabind: no TABLE given, and no terminal to ask for one on; nothing was written\n"},
        {{"translate", "scene.json", "gone.aci"}, "",
         "Chromabind error: Error opening file!\n"
         "chromabind: gone.aci: No such file or directory\n"
         "chromabind: stopped by the error above; nothing was written\n"},
        {{"translate", "scene.json", "folder.aci"}, "",
         "Chromabind error: Error opening file!\n"
         "chromabind: folder.aci: Is a directory\n"
         "chromabind: stopped by the error above; nothing was written\n"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"-o", "out.json"});
        SCOPED_TRACE(args[args.size() - 3]);
        const Outcome outcome = Run(args, Sink::File, c.input);
        EXPECT_EQ(outcome.status, 1);
        const std::string& err = outcome.err;
        EXPECT_TRUE(err.size() >= std::strlen(c.said) &&
                    err.compare(err.size() - std::strlen(c.said), std::string::npos, c.said) == 0)
            << err;
        EXPECT_FALSE(fs::exists(folder / "out.json"));
    }
}

// Runs on a terminal: the command's standard error (and, for the prompt, its standard
// input) is a pseudo-terminal, so that the progress display is drawn and can be held.
class OnTerminal : public SafeOutput {
protected:
    OnTerminal() {
        // Lines for the prompt, and no echo or change of what the command writes.
        termios settings{};
        cfmakeraw(&settings);
        settings.c_lflag |= ICANON;
        EXPECT_EQ(openpty(&master, &terminal, nullptr, &settings, nullptr), 0);
    }
    ~OnTerminal() override {
        close(master);
        close(terminal);
    }

    // Whether the child sleeps in a write to its standard error.
    static bool WritingStandardError(pid_t child) {
        std::ifstream calls("/proc/" + std::to_string(child) + "/syscall");
        std::string number;
        std::string fd;
        calls >> number >> fd;
        return number == std::to_string(SYS_write) && fd == "0x2";
    }

    // Whether signal is sent to the child and not yet taken.
    static bool Pending(pid_t child, int signal) {
        std::ifstream status("/proc/" + std::to_string(child) + "/status");
        for (std::string line; std::getline(status, line);) {
            if (line.rfind("ShdPnd:", 0) != 0) continue;
            const unsigned long long mask = std::stoull(line.substr(7), nullptr, 16);
            return (mask >> (signal - 1) & 1) != 0;
        }
        return false;
    }

    // Waits until the child has taken the signals sent and sleeps in its held write again.
    static void WaitUntilHeld(pid_t child) {
        for (int tries = 0; tries < 6000; ++tries) {
            if (!Pending(child, SIGINT) && WritingStandardError(child)) return;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        ADD_FAILURE() << "the run never came to write its progress";
    }

    // Starts a run with the terminal's output held, and waits until its first progress
    // line is held too: the run is then inside its node loop.
    pid_t StartHeldInTheLoop(const std::vector<std::string>& args) {
        EXPECT_EQ(tcflow(terminal, TCOOFF), 0);
        const pid_t child = Start(args, Sink::File, -1, terminal);
        WaitUntilHeld(child);
        return child;
    }

    // Lets the held output go and ends the run, reading the terminal as it goes.
    Outcome Release(pid_t child) {
        EXPECT_EQ(tcflow(terminal, TCOON), 0);
        Outcome outcome = Finish(child, Sink::File);
        char buffer[4096];
        for (;;) {
            pollfd ready{master, POLLIN, 0};
            if (poll(&ready, 1, 0) <= 0) break;
            const ssize_t got = read(master, buffer, sizeof buffer);
            if (got <= 0) break;
            outcome.err.append(buffer, static_cast<std::size_t>(got));
        }
        return outcome;
    }

    int master = -1;
    int terminal = -1;
};

// Ctrl-C in the node loop is the host's cancel: the run ends at once, says how far
// it came, writes nothing and exits 130. A second Ctrl-C before the run has stopped
// ends the process at once.
TEST_F(OnTerminal, CtrlCInTheNodeLoopCancelsTheRunAndWritesNothing) {
    const std::vector<std::string> args = {"translate", "scene.json", "table.aci", "--quiet",
                                           "-o", "out.json"};
    const pid_t once = StartHeldInTheLoop(args);
    kill(once, SIGINT);
    const Outcome cancelled = Release(once);
    EXPECT_FALSE(cancelled.signalled);
    EXPECT_EQ(cancelled.status, 130);
    EXPECT_NE(cancelled.err.find("Updating nodes ... 0%\rUpdating nodes ... cancelled"),
              std::string::npos)
        << cancelled.err;
    EXPECT_NE(cancelled.err.find("chromabind: cancelled after 0 of 3 nodes; nothing was "
                                 "written\n"),
              std::string::npos)
        << cancelled.err;

    const pid_t twice = StartHeldInTheLoop(args);
    kill(twice, SIGINT);
    // The first is taken while the write is held; the second finds the run not stopped.
    WaitUntilHeld(twice);
    kill(twice, SIGINT);
    const Outcome ended = Release(twice);
    EXPECT_TRUE(ended.signalled);
    EXPECT_EQ(ended.status, 128 + SIGINT);
    EXPECT_EQ(ended.err.find("cancelled after"), std::string::npos) << ended.err;

    EXPECT_EQ(Entries(), (std::vector<std::string>{"scene.json", "table.aci"}));
    EXPECT_EQ(Slurp(folder / "scene.json"), sceneText);
}

// The path prompt reads from the terminal: an empty answer cancels, and a table chosen
// there that is also the output is refused before it is written over.
TEST_F(OnTerminal, ThePathPromptCancelledOrNamingTheOutputWritesNothing) {
    const struct {
        std::string typed;
        int status;
        const char* said;
    } cases[] = {
        {"\n", 1, "chromabind: the table prompt was cancelled; nothing was written"},
        {(folder / "table.json").string() + "\n", 2, "is the table being read"},
    };
    fs::copy_file(folder / "table.aci", folder / "table.json");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.said);
        ASSERT_EQ(write(master, c.typed.data(), c.typed.size()),
                  static_cast<ssize_t>(c.typed.size()));
        const pid_t child =
            Start({"translate", "scene.json", "--quiet", "-y", "-o", "table.json"}, Sink::File,
                  terminal);
        const Outcome outcome = Finish(child, Sink::File);
        EXPECT_EQ(outcome.status, c.status) << outcome.err;
        EXPECT_NE(outcome.err.find(c.said), std::string::npos) << outcome.err;
        EXPECT_EQ(Slurp(folder / "table.json"), tableText);
    }
}

}  // namespace
