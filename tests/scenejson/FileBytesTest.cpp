// A scene file's bytes are mapped: another program cutting the file short while it is
// read must neither end this process nor pass for the file's content.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "scenejson/FileBytes.h"
#include "tests/support/TempFolder.h"

namespace {

// A file of several pages, every byte of it not zero.
std::string PagesOfText() { return std::string(static_cast<std::size_t>(5 * sysconf(_SC_PAGESIZE) + 100), 'x'); }

// The handling of a bus error the process has now, whoever set it (the system, or a
// sanitizer's own handler).
void* BusErrorHandling() {
    struct sigaction current {};
    sigaction(SIGBUS, nullptr, &current);
    return (current.sa_flags & SA_SIGINFO) ? reinterpret_cast<void*>(current.sa_sigaction)
                                           : reinterpret_cast<void*>(current.sa_handler);
}

TEST(FileBytes, AFileCutShortWhileMappedReadsAsZerosAndSaysSo) {
    const support::TempFolder folder;
    const std::string text = PagesOfText();
    const std::string path = folder.Write("scene.json", text);
    void* const before = BusErrorHandling();
    {
        const auto bytes = scenejson::FileBytes::Read(path, 0);
        ASSERT_TRUE(bytes);
        ASSERT_EQ(bytes->Bytes(), text);
        EXPECT_FALSE(bytes->CutShort());

        // Cut within the second page: the pages after it are no longer the file's.
        ASSERT_EQ(truncate(path.c_str(), sysconf(_SC_PAGESIZE) + 10), 0);
        const std::string_view seen = bytes->Bytes();
        ASSERT_EQ(seen.size(), text.size());
        std::size_t zeros = 0;
        for (char c : seen) zeros += c == '\0' ? 1 : 0;
        EXPECT_TRUE(bytes->CutShort());
        EXPECT_GE(zeros, text.size() - 2 * static_cast<std::size_t>(sysconf(_SC_PAGESIZE)));
        EXPECT_EQ(seen.substr(0, 10), text.substr(0, 10));
    }
    // The guard goes with the last mapping: a host process keeps its own handling.
    EXPECT_EQ(BusErrorHandling(), before);
}

// Only the guarded mapping's faults are taken: any other bus error ends the process as
// it would have without the guard (by the signal, or through a sanitizer's handler that
// was there before, which aborts).
TEST(FileBytesDeathTest, ABusErrorElsewhereStillEndsTheProcess) {
    constexpr int kNotSetUp = 3;
    const auto ended = [](int status) {
        return WIFSIGNALED(status) && (WTERMSIG(status) == SIGBUS || WTERMSIG(status) == SIGABRT);
    };
    const support::TempFolder folder;
    const std::string guarded = folder.Write("scene.json", PagesOfText());
    const std::string other = folder.Write("other.bin", PagesOfText());
    EXPECT_EXIT(
        {
            const auto bytes = scenejson::FileBytes::Read(guarded, 0);
            const int descriptor = open(other.c_str(), O_RDONLY);
            const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
            auto* mapped = static_cast<volatile char*>(mmap(nullptr, 4 * page, PROT_READ, MAP_PRIVATE, descriptor, 0));
            if (!bytes || mapped == MAP_FAILED || truncate(other.c_str(), 0) != 0) _exit(kNotSetUp);
            (void)mapped[2 * page];
            _exit(0);
        },
        ended, "");
}

}  // namespace
