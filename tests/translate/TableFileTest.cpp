/*
 * Checks the three steps that turn a table file into entries: PieceReader cuts the bytes into
 * pieces, ParseDefinition splits a piece at its first TAB, and ReadNumber reads the number after
 * it. Each step is tested alone, with the reader working on a temporary file. The piece limit of
 * 131 bytes, line end included, decides where long lines break.
 */
#include "translate/TableFile.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using translate::table_file::Piece;

std::vector<Piece> PiecesOf(const std::string& bytes) {
    std::FILE* file = std::tmpfile();
    // Written by length, so zero bytes reach the file; the rewind is needed before the same stream
    // can be read.
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::rewind(file);
    translate::table_file::PieceReader reader(file);
    std::vector<Piece> pieces;
    Piece piece;
    while (reader.Next(piece)) pieces.push_back(piece);
    std::fclose(file);
    return pieces;
}

TEST(ReadNumber, ReadsAsAtoiDoesAndSaturates) {
    // A sign counts only directly before a digit, so "- 5" gives 0. 4294967297 is 2^32 + 1 and
    // would wrap to 1, a valid table number, if it were not held at INT_MAX.
    const struct {
        const char* text;
        int expected;
    } cases[] = {
        {"1", 1},
        {"  \t 42", 42},
        {"+7", 7},
        {"-1", -1},
        {"256", 256},
        {"12abc", 12},
        {"3\t# a comment", 3},
        {"5\r\n", 5},
        {"\r\n", 0},
        {"", 0},
        {"abc", 0},
        {"- 5", 0},
        {"0007", 7},
        {"2147483647", INT_MAX},
        {"-2147483648", INT_MIN},
        // Past the int range the value is held at its end and never wraps into 0 to 255.
        {"4294967297", INT_MAX},
        {"99999999999999999999999999", INT_MAX},
        {"-4294967297", INT_MIN},
    };
    for (const auto& c : cases) EXPECT_EQ(translate::table_file::ReadNumber(c.text), c.expected) << c.text;
}

TEST(ParseDefinition, KeepsTheNameBeforeTheFirstTabExactly) {
    const auto definition = translate::table_file::ParseDefinition(" Brick red \t12\t99\n");
    EXPECT_TRUE(definition.hasTab);
    EXPECT_EQ(definition.name, " Brick red ");
    // The number ends at the second TAB, so the 99 is ignored.
    EXPECT_EQ(definition.number, 12);

    EXPECT_EQ(translate::table_file::ParseDefinition("\t3\n").name, "");
    EXPECT_FALSE(translate::table_file::ParseDefinition("Brick 3\n").hasTab);
}

TEST(PieceReader, SplitsLinesAtTheirEndsAndLongLinesInto131ByteParts) {
    const std::string longLine = std::string(150, 'a') + "\t" + std::string(49, 'b');
    const auto pieces = PiecesOf("A\t1\r\n\n" + longLine + "\nlast");
    ASSERT_EQ(pieces.size(), 5u);
    EXPECT_EQ(pieces[0].bytes, "A\t1\r\n");
    EXPECT_EQ(pieces[1].bytes, "\n");
    EXPECT_EQ(pieces[2].bytes, longLine.substr(0, 131));
    // The line has 150 + 1 + 49 = 200 bytes, so 69 remain after the first 131, and the line feed
    // makes 70.
    EXPECT_EQ(pieces[3].bytes, longLine.substr(131) + "\n");
    EXPECT_EQ(pieces[4].bytes, "last");
    // Both pieces of the long line keep number 3 and differ only in part; the next line starts
    // again at part 0.
    const long lines[] = {1, 2, 3, 3, 4};
    const int parts[] = {0, 0, 0, 1, 0};
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        EXPECT_EQ(pieces[i].line, lines[i]) << i;
        EXPECT_EQ(pieces[i].part, parts[i]) << i;
    }
}

TEST(PieceReader, ALine131BytesLongLeavesItsLineEndAsAPieceOfItsOwn) {
    // The 2 + 129 bytes fill the piece exactly and leave no room for the line feed.
    const std::string line = "M\t" + std::string(129, '7');
    const auto pieces = PiecesOf(line + "\n");
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_EQ(pieces[0].bytes, line);
    EXPECT_EQ(pieces[1].bytes, "\n");
}

TEST(PieceReader, TextEndsAtAZeroByteAsACStringDoes) {
    const auto pieces = PiecesOf(std::string("Ma\0t\t1\n", 7));
    ASSERT_EQ(pieces.size(), 1u);
    // The piece keeps all 7 bytes, but Text() stops at the zero byte, so the TAB behind it is out
    // of its reach.
    EXPECT_EQ(pieces[0].bytes.size(), 7u);
    EXPECT_EQ(pieces[0].Text(), "Ma");
}

}  // namespace
