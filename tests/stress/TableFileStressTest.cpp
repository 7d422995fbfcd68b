// Table files far larger or stranger than anyone writes by hand.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "scene/MemoryHost.h"
#include "tests/support/ScriptedWindowSystem.h"
#include "tests/support/TempFolder.h"
#include "translate/Chromabind.h"

// Freed memory waits in AddressSanitizer's quarantine, which would hide from the
// memory check below whether the reader itself keeps anything.
extern "C" const char* __asan_default_options() {  // NOLINT(bugprone-reserved-identifier)
    return "quarantine_size_mb=8";
}

namespace {

const char* const kErrorsQuestion = " Error(s) reading the file?\nCheck the table data!\nContinue?";

long PeakMemoryKiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

class BigTable : public ::testing::Test {
protected:
    BigTable() : host(scene), core(windows) {
        core.ip = &host;
        core.options.verbose = 0;
    }

    // Writes the file in pieces, so that making it costs no memory either.
    void WriteTable(std::size_t pieces, const std::function<std::string(std::size_t)>& piece) {
        std::FILE* file = std::fopen(path.c_str(), "wb");
        ASSERT_NE(file, nullptr);
        for (std::size_t i = 0; i < pieces; ++i) {
            const std::string bytes = piece(i);
            std::fwrite(bytes.data(), 1, bytes.size(), file);
        }
        ASSERT_EQ(std::fclose(file), 0);
        windows.dialogAnswers.push_back(path);
    }

    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const TableEntry& entry : core.table) names.push_back(entry.name);
        return names;
    }

    scene::Scene scene;
    scene::MemoryHost host;
    ScriptedWindowSystem windows;
    Chromabind core;
    // A folder of its own: other runs of this suite may share the temporary folder.
    const support::TempFolder folder;
    const std::string path = folder / "big.aci";
};

TEST_F(BigTable, AHundredMegabytesAreReadInConstantMemory) {
    constexpr std::size_t kLines = 1000000;
    // 100 bytes a line; numbers past 255 and repeated ones are passed over in silence.
    const auto line = [](std::size_t i) {
        const std::string number = std::to_string(i % 300);
        return std::string(99 - 1 - number.size(), static_cast<char>('a' + i % 26)) + "\t" +
               number + "\n";
    };
    WriteTable(kLines, line);
    ASSERT_EQ(std::filesystem::file_size(path), 100u * kLines);

    const long before = PeakMemoryKiB();
    ASSERT_TRUE(core.LoadTable(nullptr));
    const long grown = PeakMemoryKiB() - before;

    EXPECT_TRUE(windows.boxes.empty());
    for (int n = 0; n < kTableSize; ++n) {
        const std::string expected = line(static_cast<std::size_t>(n));
        ASSERT_EQ(core.table[n].name, expected.substr(0, expected.find('\t'))) << n;
    }
    EXPECT_LT(grown, 32 * 1024) << "KiB";
}

// Files without a usable line: each 131-byte piece is one reading error.
TEST_F(BigTable, DegenerateFilesCountOneErrorAPiece) {
    constexpr std::size_t kPieces = 30000;
    const std::string definition131 = std::string(127, 'n') + "\t200";
    const struct {
        const char* what;
        std::string piece;
        long errors;
        // The one entry defined, -1 for none.
        int defined;
    } cases[] = {
        {"no line end at all", std::string(131, 'x'), kPieces, -1},
        {"NUL bytes", std::string(131, '\0'), kPieces, -1},
        {"CRs alone", std::string(131, '\r'), kPieces, -1},
        // The line end of a 131-byte definition is a piece of its own.
        {"131-byte lines", definition131 + "\n", kPieces, 200},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        windows.boxes.clear();
        windows.Answer(ui::kIdYes);
        WriteTable(kPieces, [&](std::size_t) { return c.piece; });
        EXPECT_TRUE(core.LoadTable(nullptr));
        EXPECT_EQ(windows.Texts(),
                  std::vector<std::string>{std::to_string(c.errors) + kErrorsQuestion});
        for (int n = 0; n < kTableSize; ++n) {
            EXPECT_EQ(core.table[n].Defined(), n == c.defined) << n;
        }
        if (c.defined >= 0) {
            EXPECT_EQ(core.table[c.defined].name, std::string(127, 'n'));
        }
        core.ResetTable();
    }
}

}  // namespace
