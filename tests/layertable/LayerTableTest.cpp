// The lines of a Layer Material Table, read as the ACI table's are: pieces, TABs, line ends.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "layertable/LayerTable.h"
#include "tests/support/TempFolder.h"

namespace layertable {
namespace {

// The stream reads straight from the parameter's own bytes. The copy is needed because fmemopen
// takes a writable buffer, and it outlives the stream, which is closed when the function returns.
LayerTable Read(std::string bytes) {
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(fmemopen(bytes.data(), bytes.size(), "rb"),
                                                         &std::fclose);
    EXPECT_TRUE(file);
    return ReadLayerTable(file.get());
}

struct Line {
    long line;
    std::string name;
    std::string pattern;
    bool operator==(const Line& other) const {
        return line == other.line && name == other.name && pattern == other.pattern;
    }
};

// GoogleTest finds this by its name and the argument's type. The quotes make leading and trailing
// blanks visible in a failure message.
void PrintTo(const Line& line, std::ostream* out) {
    *out << "{" << line.line << ", \"" << line.name << "\", \"" << line.pattern << "\"}";
}

std::vector<Line> LinesOf(const LayerTable& table) {
    std::vector<Line> lines;
    for (const LayerDefinition& d : table.Definitions()) lines.push_back({d.line, d.name, d.pattern});
    return lines;
}

TEST(LayerTable, ReadsEachLineAsTheAciTableIsRead) {
    const struct {
        const char* what;
        std::string bytes;
        std::vector<Line> lines;
        long readingErrors;
    } cases[] = {
        {"LF and CR LF, a last line without its end", "Glass\tA-GLAZ\r\nBrick\tA-WALL\nGrass\tL-*",
         {{1, "Glass", "A-GLAZ"}, {2, "Brick", "A-WALL"}, {3, "Grass", "L-*"}}, 0},
        {"a comment after a second TAB", "Glass\tA-GLAZ\tthe south side\r\n", {{1, "Glass", "A-GLAZ"}}, 0},
        {"names and patterns keep their blanks", " Brick \t A WALL \n", {{1, " Brick ", " A WALL "}}, 0},
        {"a CR inside a line is part of the pattern", "Glass\tA\rB\n", {{1, "Glass", "A\rB"}}, 0},
        {"empty lines and lines without a TAB are reading errors", "\nGlass A-GLAZ\nBrick\tA-WALL\n",
         {{3, "Brick", "A-WALL"}}, 2},
        {"an empty pattern", "Glass\t\n", {{1, "Glass", ""}}, 0},
        {"a long line is read in pieces of 131 bytes",
         std::string(131, 'x') + "Brick\tA-WALL\n", {{1, "Brick", "A-WALL"}}, 1},
        {"a zero byte hides what follows it", std::string("Gl\0ass\tA\n", 9), {}, 1},
    };
    for (const auto& c : cases) {
        const LayerTable table = Read(c.bytes);
        EXPECT_EQ(LinesOf(table), c.lines) << c.what;
        EXPECT_EQ(table.readingErrors, c.readingErrors) << c.what;
    }
}

// The results are positions counted from 0, not line numbers. A-WALL fits A-*, * and its own exact
// line, and gets 1 because order decides, not how close the pattern is. Without a match the result
// is empty, which differs from position 0.
TEST(LayerTable, TheFirstMatchingLineWins) {
    const LayerTable table = Read("Glass\tA-GLAZ\nBrick\tA-*\nConcrete\t*\nStone\tA-WALL\n");
    EXPECT_EQ(table.FirstMatch("a-glaz"), 0u);
    EXPECT_EQ(table.FirstMatch("A-WALL"), 1u);
    EXPECT_EQ(table.FirstMatch("S-SLAB"), 2u);
    EXPECT_FALSE(Read("Glass\tA-GLAZ\n").FirstMatch("A-WALL"));
}

// The error is the errno value of the failed open, so callers can turn it into a message.
TEST(LayerTable, AFileThatCannotBeOpenedSaysWhy) {
    support::TempFolder folder;
    const LayerTableRead read = ReadLayerTableFile(folder / "missing.txt");
    EXPECT_FALSE(read.opened);
    EXPECT_EQ(read.error, ENOENT);
}

}  // namespace
}  // namespace layertable
