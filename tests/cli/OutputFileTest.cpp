// The output file of every subcommand that writes one, where its name is not a plain
// file: a symbolic link, a FIFO, a file past the process's size limit, a write that a
// signal ends. Run as a separate process, its folder looked at afterwards.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/ptrace.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "HeldWrite.h"
#include "tests/support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

// Each writes its output to out.json, a name all three take.
const std::vector<std::vector<std::string>> kCommands = {
    {"translate", "scene.json", "table.aci", "--quiet", "-o", "out.json"},
    {"draft", "scene.json", "-o", "out.json"},
    {"convert", "scene.json", "out.json"},
};

std::string Named(const std::vector<std::string>& args) { return args[0]; }

// The same command with its output named otherwise.
std::vector<std::string> WritingTo(std::vector<std::string> args, const std::string& path) {
    args.back() = path;
    return args;
}

struct Outcome {
    // The exit status, or 128 + the signal that ended the process, as a shell says.
    int status = -1;
    bool signalled = false;
    std::string err;
};

struct Launch {
    std::vector<std::string> args;
    // RLIMIT_FSIZE, in bytes.
    rlim_t sizeLimit = RLIM_INFINITY;
    // Stopped at its start for the test to trace.
    bool traced = false;
};

class OutputFile : public ::testing::Test {
protected:
    OutputFile() {
        work_.Write("scene.json", R"({"materials": ["Oak"], "root": {"children": [
  {"name": "desk", "object": "geometry", "wire": "#FC0000"},
  {"name": "lamp", "object": "geometry", "wire": "#FCFC00"}]}}
)");
        work_.Write("table.aci", "Oak\t1\n");
    }

    // Starts chromabind in the work folder with standard error on a pipe, the signals as
    // a shell hands them over.
    pid_t Start(const Launch& launch) {
        int ends[2];
        EXPECT_EQ(pipe(ends), 0);
        std::vector<std::string> words{CHROMABIND_COMMAND};
        words.insert(words.end(), launch.args.begin(), launch.args.end());
        std::vector<char*> argv;
        for (std::string& word : words) argv.push_back(word.data());
        argv.push_back(nullptr);
        // Standard output, outside the work folder.
        const std::string out = streams_ / "stdout";
        const pid_t child = fork();
        if (child == 0) {
            // Only what is safe between fork and exec.
            if (chdir(work_.Path().c_str()) != 0) _exit(127);
            const int in = open("/dev/null", O_RDONLY);
            const int written = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(in, 0);
            dup2(written, 1);
            dup2(ends[1], 2);
            for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGPIPE, SIGXFSZ})
                std::signal(signal, SIG_DFL);
            const rlimit limit{launch.sizeLimit, launch.sizeLimit};
            if (launch.sizeLimit != RLIM_INFINITY) setrlimit(RLIMIT_FSIZE, &limit);
            if (launch.traced) ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);
            execv(CHROMABIND_COMMAND, argv.data());
            _exit(127);
        }
        close(ends[1]);
        errors_ = ends[0];
        return child;
    }

    Outcome Finish(pid_t child) {
        Outcome outcome;
        int raw = 0;
        waitpid(child, &raw, 0);
        outcome.signalled = WIFSIGNALED(raw);
        outcome.status = outcome.signalled ? 128 + WTERMSIG(raw) : WEXITSTATUS(raw);
        char buffer[4096];
        for (ssize_t got; (got = read(errors_, buffer, sizeof buffer)) > 0;)
            outcome.err.append(buffer, static_cast<std::size_t>(got));
        close(errors_);
        return outcome;
    }

    Outcome Run(const Launch& launch) { return Finish(Start(launch)); }

    // What the command writes to a plain new file.
    std::string Expected(const std::vector<std::string>& args) {
        const std::string path = streams_ / "expected.json";
        EXPECT_EQ(Run({WritingTo(args, path), RLIM_INFINITY, false}).status, 0);
        return support::ReadBytes(path);
    }

    // Lets the traced child run until it is about to write to its temporary file; false
    // when it ended first.
    bool HoldAtTheTemporaryWrite(pid_t child) {
        return HoldAtWrite(child, [&](const fs::path& file) {
            return IsTemporaryFile(file, work_.Path(), "out.json");
        });
    }

    support::TempFolder work_;
    support::TempFolder streams_;
    int errors_ = -1;
};

// The file a link names is replaced in its own folder, one that is not there yet is made
// there, and the link stays as it was.
TEST_F(OutputFile, ALinkIsFollowedAndStays) {
    fs::create_directory(work_.Path() / "sub");
    for (const auto& args : kCommands) {
        const std::string expected = Expected(args);
        for (const std::string target : {"sub/kept.json", "sub/new.json"}) {
            SCOPED_TRACE(Named(args) + " -o a link to " + target);
            fs::remove_all(work_.Path() / "sub");
            fs::create_directory(work_.Path() / "sub");
            if (target == "sub/kept.json") work_.Write(target, "old\n");
            fs::remove(work_.Path() / "out.json");
            fs::create_symlink(target, work_.Path() / "out.json");
            const Outcome outcome = Run({args, RLIM_INFINITY, false});
            EXPECT_EQ(outcome.status, 0) << outcome.err;
            EXPECT_EQ(fs::read_symlink(work_.Path() / "out.json"), target);
            EXPECT_EQ(support::ReadBytes(work_.Path() / target), expected);
            EXPECT_EQ(work_.Entries(),
                      (std::vector<std::string>{"out.json", "scene.json", "sub", "table.aci"}));
            std::vector<std::string> inSub;
            for (const auto& entry : fs::directory_iterator(work_.Path() / "sub"))
                inSub.push_back(entry.path().filename().string());
            EXPECT_EQ(inSub, (std::vector<std::string>{fs::path(target).filename().string()}));
        }
    }
}

// A FIFO gets the output itself, while a reader takes it, and stays a FIFO.
TEST_F(OutputFile, AFifoIsWrittenDirectly) {
    ASSERT_EQ(mkfifo((work_.Path() / "out.json").c_str(), 0644), 0);
    for (const auto& args : kCommands) {
        SCOPED_TRACE(Named(args));
        const std::string expected = Expected(args);
        // Open before the writer, so that it never waits for a reader.
        const int reader = open((work_.Path() / "out.json").c_str(), O_RDONLY | O_NONBLOCK);
        ASSERT_GE(reader, 0);
        const pid_t child = Start({args, RLIM_INFINITY, false});
        std::string read_;
        char buffer[4096];
        for (bool ended = false; !ended;) {
            // Looked at, not taken: Finish takes it.
            siginfo_t info{};
            ended = waitid(P_PID, static_cast<id_t>(child), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
                    info.si_pid == child;
            pollfd ready{reader, POLLIN, 0};
            poll(&ready, 1, ended ? 0 : 10);
            for (ssize_t got; (got = read(reader, buffer, sizeof buffer)) > 0;)
                read_.append(buffer, static_cast<std::size_t>(got));
        }
        close(reader);
        const Outcome outcome = Finish(child);
        EXPECT_EQ(outcome.status, 0) << outcome.err;
        EXPECT_EQ(read_, expected);
        EXPECT_TRUE(fs::is_fifo(work_.Path() / "out.json"));
        EXPECT_EQ(work_.Entries(), (std::vector<std::string>{"out.json", "scene.json", "table.aci"}));
    }
}

// Past the size limit: a write error, as a shell's ulimit -f makes it, never the end of
// the process by SIGXFSZ; the old file stays and no temporary file is left.
TEST_F(OutputFile, AFileTooLargeIsAWriteErrorAndLeavesTheFolderAsItWas) {
    work_.Write("out.json", "old\n");
    const struct {
        std::vector<std::string> args;
        const char* said;
    } cases[] = {
        {kCommands[0], "chromabind: out.json: cannot write: File too large\n"},
        {kCommands[1], "chromabind: out.json: cannot write: File too large\n"},
        {kCommands[2], "chromabind: out.json: cannot write: File too large\n"},
        // Standard output on a file is under the same limit.
        {{"draft", "scene.json"}, "chromabind: cannot write to standard output: File too large\n"},
        {{"translate", "scene.json", "table.aci", "--quiet", "-o", "-"},
         "chromabind: cannot write to standard output: File too large\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Named(c.args) + " to " + c.args.back());
        // Less than any output, more than the empty standard output of an output file.
        const Outcome outcome = Run({c.args, 4, false});
        EXPECT_FALSE(outcome.signalled) << outcome.status;
        EXPECT_EQ(outcome.status, 2);
        const std::string& err = outcome.err;
        EXPECT_TRUE(err.size() >= std::strlen(c.said) &&
                    err.compare(err.size() - std::strlen(c.said), std::string::npos, c.said) == 0)
            << err;
        EXPECT_EQ(support::ReadBytes(work_.Path() / "out.json"), "old\n");
        EXPECT_EQ(work_.Entries(), (std::vector<std::string>{"out.json", "scene.json", "table.aci"}));
    }
}

// A signal that ends the process while it writes the temporary file takes that file
// with it: the process ends by the signal, the old file stays.
TEST_F(OutputFile, ASignalDuringTheWriteRemovesTheTemporaryFile) {
    work_.Write("out.json", "old\n");
    for (const auto& args : kCommands) {
        for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
            SCOPED_TRACE(Named(args) + " " + strsignal(signal));
            const pid_t child = Start({args, RLIM_INFINITY, true});
            ASSERT_TRUE(HoldAtTheTemporaryWrite(child));
            // Pending when the write goes on, delivered as it returns.
            kill(child, signal);
            ptrace(PTRACE_DETACH, child, nullptr, 0);
            const Outcome outcome = Finish(child);
            EXPECT_TRUE(outcome.signalled);
            EXPECT_EQ(outcome.status, 128 + signal) << outcome.err;
            EXPECT_EQ(support::ReadBytes(work_.Path() / "out.json"), "old\n");
            EXPECT_EQ(work_.Entries(),
                      (std::vector<std::string>{"out.json", "scene.json", "table.aci"}));
        }
    }
}

}  // namespace
