// Writing a file where the name leads elsewhere: links, devices, descriptors, signals.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "files/AtomicFile.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

const char* const kOld = "old content\n";
const char* const kNew = "new content\n";

std::function<files::FileError(std::FILE*)> Content(const std::string& text) {
    return [text](std::FILE* file) {
        std::fwrite(text.data(), 1, text.size(), file);
        return files::FileError();
    };
}

files::FileError Write(const fs::path& path, const std::string& text = kNew) {
    return files::WriteFileAtomically(path.string(), Content(text));
}

std::string ReadAll(int fd) {
    std::string text;
    char buffer[4096];
    ssize_t got = 0;
    while ((got = read(fd, buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<std::size_t>(got));
    return text;
}

class AtomicFile : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // A number of its own: other builds and checkouts run the same test at the same time.
        folder = fs::temp_directory_path() /
                 ("atomic_file_" + std::string(info->name()) + "_" + std::to_string(std::random_device{}()));
        fs::remove_all(folder);
        fs::create_directories(folder / "a");
        fs::create_directories(folder / "b");
    }
    void TearDown() override { fs::remove_all(folder); }

    // Every entry below the folder, links marked, so a stray temporary file shows.
    std::vector<std::string> Entries() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::recursive_directory_iterator(folder)) {
            names.push_back(entry.path().lexically_relative(folder).string() +
                            (entry.is_symlink() ? "@" : ""));
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path folder;
};

struct LinkCase {
    const char* name;
    // Where the link points, as written into it.
    const char* pointsTo;
    bool targetExists;
};

// The link stays a link, the file it leads to gets the content in its own folder.
TEST_F(AtomicFile, ALinkIsFollowedToTheFileItNames) {
    const LinkCase cases[] = {
        {"absolute", "", true},
        {"relative", "../b/target", true},
        {"to a missing file", "../b/target", false},
        {"chain", "../b/second", true},
    };
    for (const LinkCase& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(folder / "a");
        fs::remove_all(folder / "b");
        fs::create_directories(folder / "a");
        fs::create_directories(folder / "b");
        const fs::path target = folder / "b" / "target";
        if (c.targetExists) support::WriteBytes(target, kOld);
        const fs::path link = folder / "a" / "out.json";
        fs::create_symlink(*c.pointsTo ? fs::path(c.pointsTo) : target, link);
        if (std::string(c.pointsTo) == "../b/second") fs::create_symlink("target", folder / "b" / "second");

        const files::FileError error = Write(link);
        ASSERT_FALSE(error) << error;
        EXPECT_TRUE(fs::is_symlink(link));
        EXPECT_EQ(support::ReadBytes(target), kNew);
        std::vector<std::string> expected{"a", "a/out.json@", "b", "b/target"};
        if (std::string(c.pointsTo) == "../b/second") expected.insert(expected.begin() + 3, "b/second@");
        EXPECT_EQ(Entries(), expected);
    }
}

TEST_F(AtomicFile, ALinkLoopIsAnError) {
    fs::create_symlink("loop", folder / "a" / "loop");
    const files::FileError error = Write(folder / "a" / "loop");
    EXPECT_EQ(error.number, ELOOP) << error;
    EXPECT_EQ(Entries(), (std::vector<std::string>{"a", "a/loop@", "b"}));
}

// A new file would part the names, and writing in place could leave a part: refused.
TEST_F(AtomicFile, AFileWithOtherHardLinksIsRefusedAndLeftWhole) {
    const fs::path file = folder / "a" / "out.json";
    support::WriteBytes(file, kOld);
    fs::create_hard_link(file, folder / "b" / "other.json");

    const files::FileError error = Write(file);
    EXPECT_EQ(error.kind, files::FileErrorKind::Replace);
    EXPECT_EQ(error.Text(), file.string() +
                                ": cannot replace it: it has 2 hard links, which a new file "
                                "would part; write to another name");
    EXPECT_EQ(support::ReadBytes(file), kOld);
    EXPECT_EQ(fs::hard_link_count(file), 2u);
    EXPECT_EQ(Entries(), (std::vector<std::string>{"a", "a/out.json", "b", "b/other.json"}));
}

TEST_F(AtomicFile, ANewFileTakesTheUmaskAndAReplacedOneKeepsItsMode) {
    const mode_t mask = umask(027);
    const fs::path fresh = folder / "a" / "new.json";
    const fs::path kept = folder / "a" / "kept.json";
    support::WriteBytes(kept, kOld);
    chmod(kept.c_str(), 0604);
    const files::FileError freshError = Write(fresh);
    const files::FileError keptError = Write(kept);
    umask(mask);

    ASSERT_FALSE(freshError) << freshError;
    ASSERT_FALSE(keptError) << keptError;
    struct stat status {};
    ASSERT_EQ(stat(fresh.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0640u);
    ASSERT_EQ(stat(kept.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0604u);
    EXPECT_EQ(support::ReadBytes(kept), kNew);
}

// Until it is complete the new content has no name in the folder, and it is never open
// to more readers than the old file was: a process killed outright (SIGKILL, which no
// handler sees) leaves the folder as it was.
TEST_F(AtomicFile, TheTemporaryFileIsUnnamedAndPrivateUntilItIsComplete) {
    const fs::path kept = folder / "a" / "kept.json";
    const fs::path fresh = folder / "a" / "new.json";
    for (const fs::path& file : {kept, fresh}) {
        SCOPED_TRACE(file.filename().string());
        support::WriteBytes(kept, kOld);
        chmod(kept.c_str(), 0600);
        const std::vector<std::string> before = Entries();
        std::vector<std::string> during;
        mode_t modeDuring = 0;
        const files::FileError error = files::WriteFileAtomically(file.string(), [&](std::FILE* out) {
            std::fputs(kNew, out);
            std::fflush(out);
            during = Entries();
            struct stat status {};
            fstat(fileno(out), &status);
            modeDuring = status.st_mode & 07777;
            return files::FileError();
        });
        ASSERT_FALSE(error) << error;
        EXPECT_EQ(during, before);
        if (file == kept) {
            EXPECT_EQ(modeDuring, 0600u);
        }
        EXPECT_EQ(support::ReadBytes(file), kNew);

        support::WriteBytes(kept, kOld);
        fs::remove(fresh);
        EXPECT_EXIT(
            {
                files::WriteFileAtomically(file.string(), [&](std::FILE* out) {
                    std::fputs("half", out);
                    std::fflush(out);
                    raise(SIGKILL);
                    return files::FileError();
                });
                std::_Exit(0);
            },
            ::testing::KilledBySignal(SIGKILL), "");
        EXPECT_EQ(support::ReadBytes(kept), kOld);
        EXPECT_EQ(Entries(), (std::vector<std::string>{"a", "a/kept.json", "b"}));
    }
}

// A file its owner made read-only is refused as cp refuses it, though a rename over it
// would pass; root may, as with cp. The child gives root up first.
TEST_F(AtomicFile, AFileTheUserMayNotWriteIsRefusedAndLeftWhole) {
    const fs::path file = folder / "a" / "keep.json";
    support::WriteBytes(file, kOld);
    chmod(file.c_str(), 0444);
    // Every user may make files in the folder: only the file's own mode refuses.
    chmod(folder.c_str(), 0777);
    chmod((folder / "a").c_str(), 0777);
    EXPECT_EQ(files::RefusalToWrite(file.string()).kind,
              geteuid() == 0 ? files::FileErrorKind::None : files::FileErrorKind::Replace);
    EXPECT_EXIT(
        {
            if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) std::_Exit(100);
            const files::FileError ahead = files::RefusalToWrite(file.string());
            const files::FileError error = Write(file);
            std::fprintf(stderr, "%s\n", error.Text().c_str());
            std::_Exit(ahead.Text() == error.Text() && error.number == EACCES ? 3 : 4);
        },
        ::testing::ExitedWithCode(3), "keep.json: cannot replace it: Permission denied");
    EXPECT_EQ(support::ReadBytes(file), kOld);
    EXPECT_EQ(Entries(), (std::vector<std::string>{"a", "a/keep.json", "b"}));
}

// The temporary name is made to fit the folder's limit: a name the file system takes is
// written and replaced whatever its length.
TEST_F(AtomicFile, ANameOfTheLongestLengthIsWrittenAndReplaced) {
    const std::size_t limit = static_cast<std::size_t>(pathconf(folder.c_str(), _PC_NAME_MAX));
    std::string accented;
    while (accented.size() + 2 + 5 <= limit) accented += "\xC3\xA9";
    for (const std::string& name : {std::string(limit - 5, 'n') + ".json", accented + ".json"}) {
        SCOPED_TRACE(name.size());
        const fs::path file = folder / "a" / name;
        const files::FileError created = Write(file, kOld);
        ASSERT_FALSE(created) << created;
        const files::FileError replaced = Write(file);
        ASSERT_FALSE(replaced) << replaced;
        EXPECT_EQ(support::ReadBytes(file), kNew);
        EXPECT_EQ(Entries(), (std::vector<std::string>{"a", "a/" + name, "b"}));
        fs::remove(file);
    }
}

// What is not a regular file is written as it is: no temporary file, no replacement.
TEST_F(AtomicFile, AFifoIsWrittenDirectly) {
    const fs::path fifo = folder / "a" / "fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::string received;
    std::thread reader([&] {
        const int fd = open(fifo.c_str(), O_RDONLY);
        received = ReadAll(fd);
        close(fd);
    });
    const files::FileError error = Write(fifo);
    reader.join();
    ASSERT_FALSE(error) << error;
    EXPECT_EQ(received, kNew);
    EXPECT_TRUE(fs::is_fifo(fifo));
    EXPECT_EQ(Entries(), (std::vector<std::string>{"a", "a/fifo", "b"}));
}

// /proc/self/fd/N and /dev/fd/N stand for the open descriptor, whatever it is.
TEST_F(AtomicFile, TheNameOfAnOpenDescriptorIsWrittenDirectly) {
    for (const std::string prefix : {"/proc/self/fd/", "/dev/fd/"}) {
        SCOPED_TRACE(prefix);
        int ends[2];
        ASSERT_EQ(pipe(ends), 0);
        const files::FileError toPipe = Write(prefix + std::to_string(ends[1]));
        close(ends[1]);
        EXPECT_FALSE(toPipe) << toPipe;
        EXPECT_EQ(ReadAll(ends[0]), kNew);
        close(ends[0]);

        // A regular file behind the descriptor: its content changes, the file stays.
        const fs::path file = folder / "a" / "behind.json";
        support::WriteBytes(file, kOld);
        const int fd = open(file.c_str(), O_RDWR);
        struct stat before {};
        fstat(fd, &before);
        const files::FileError toFile = Write(prefix + std::to_string(fd));
        close(fd);
        EXPECT_FALSE(toFile) << toFile;
        struct stat after {};
        stat(file.c_str(), &after);
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(support::ReadBytes(file), kNew);
        EXPECT_EQ(Entries(), (std::vector<std::string>{"a", "a/behind.json", "b"}));
    }
}

TEST_F(AtomicFile, AFullDeviceIsAWriteError) {
    const files::FileError error = Write("/dev/full", std::string(1 << 16, 'x'));
    EXPECT_EQ(error.kind, files::FileErrorKind::Write);
    EXPECT_EQ(error.number, ENOSPC);
    EXPECT_EQ(error.Text(), std::string("/dev/full: cannot write: ") + std::strerror(ENOSPC));

    std::FILE* full = std::fopen("/dev/full", "wb");
    ASSERT_NE(full, nullptr);
    const files::FileError streamError = files::WriteToStream(full, "standard output", Content(kNew));
    std::fclose(full);
    EXPECT_EQ(streamError.Text(), std::string("standard output: cannot write: ") + std::strerror(ENOSPC));
}

// A signal that ends the process in the middle of the write takes the temporary file
// with it; the old file stays whole.
TEST_F(AtomicFile, ASignalDuringTheWriteRemovesTheTemporaryFile) {
    const fs::path file = folder / "a" / "out.json";
    for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
        SCOPED_TRACE(strsignal(signal));
        support::WriteBytes(file, kOld);
        EXPECT_EXIT(
            {
                std::signal(signal, SIG_DFL);
                files::WriteFileAtomically(file.string(), [&](std::FILE* out) {
                    std::fputs("half", out);
                    std::fflush(out);
                    raise(signal);
                    return files::FileError();
                });
                std::_Exit(0);
            },
            ::testing::KilledBySignal(signal), "");
        EXPECT_EQ(support::ReadBytes(file), kOld);
        EXPECT_EQ(Entries(), (std::vector<std::string>{"a", "a/out.json", "b"}));
    }
}

// The process's file size limit is an error to report, not the end of the process.
TEST_F(AtomicFile, AFileSizeLimitIsAnErrorAndLeavesNoTemporaryFile) {
    const fs::path file = folder / "a" / "out.json";
    support::WriteBytes(file, kOld);
    EXPECT_EXIT(
        {
            std::signal(SIGXFSZ, SIG_DFL);
            rlimit limit{};
            getrlimit(RLIMIT_FSIZE, &limit);
            limit.rlim_cur = 4096;
            setrlimit(RLIMIT_FSIZE, &limit);
            const files::FileError error = Write(file, std::string(1 << 20, 'x'));
            std::fprintf(stderr, "%s\n", error.Text().c_str());
            std::_Exit(error.number == EFBIG ? 3 : 4);
        },
        ::testing::ExitedWithCode(3), "cannot write: File too large");
    EXPECT_EQ(support::ReadBytes(file), kOld);
    EXPECT_EQ(Entries(), (std::vector<std::string>{"a", "a/out.json", "b"}));
}

}  // namespace
