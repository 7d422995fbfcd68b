// A large text reaches its file through a thread of its own: every byte in order, and a
// write that fails there is still told.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "files/TextOut.h"
#include "tests/support/TempFolder.h"

namespace {

TEST(TextOut, PiecesOfEverySizeReachTheFileInTheirOrder) {
    const support::TempFolder folder;
    const std::string path = folder / "out.txt";
    std::FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_TRUE(file);
    std::string expected;
    {
        files::TextOut out(file);
        // Small pieces across many handed-on buffers, then pieces about the buffer's
        // size and one too large to be copied, then small ones again.
        const std::size_t sizes[] = {1, 7, 300, (1 << 20) - 3, 1 << 20, (1 << 20) + 5, 5 << 20, 2, 11};
        for (std::size_t round = 0; round < 3; ++round) {
            for (std::size_t size : sizes) {
                const std::string piece(size, static_cast<char>('a' + expected.size() % 26));
                for (int i = 0; i < (size < 1000 ? 5000 : 1); ++i) {
                    out.Append(piece);
                    expected += piece;
                }
            }
        }
        out.Flush(true);
        EXPECT_EQ(out.Failure(), 0);
    }
    std::fclose(file);
    const std::string written = support::ReadBytes(path);
    ASSERT_EQ(written.size(), expected.size());
    EXPECT_TRUE(written == expected);
}

TEST(TextOut, AFailedWriteOfAHandedOnPieceIsTold) {
    std::FILE* full = std::fopen("/dev/full", "wb");
    ASSERT_TRUE(full);
    {
        files::TextOut out(full);
        for (int i = 0; i < 3000; ++i) out.Append(std::string(1000, 'x'));
        EXPECT_EQ(out.Failure(), ENOSPC);
        out.Flush(true);
        EXPECT_EQ(out.Failure(), ENOSPC);
    }
    std::fclose(full);
}

}  // namespace
