#pragma once
// How an "ACI Material Table" file is cut into lines and what one line says. The
// run's reader and the table tools share these, so they read a file the same way.
#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace translate::table_file {

// The longest piece read at once: a line buffer of 132 bytes with its final zero.
constexpr std::size_t kPieceSize = 131;

// One piece of the file: a whole line with its line end, or a part of a longer line.
struct Piece {
    // The bytes as read, with the line end; at most kPieceSize of them.
    std::string bytes;
    // 1-based line of the file the piece belongs to.
    long line = 0;
    // 0 for a line's first piece, 1 for the next one of a long line, ...
    int part = 0;
    // Bytes of the same line before this piece.
    std::size_t offset = 0;
    // The piece's text: its bytes up to the first zero byte, as a C string sees it.
    // Valid until the piece is read into again.
    std::string_view Text() const { return std::string_view(bytes.c_str()); }
};

// Reads a table file in pieces, the way a line-reading loop with a 132-byte buffer does.
class PieceReader {
public:
    explicit PieceReader(std::FILE* file);
    // False at the end of the file.
    bool Next(Piece& piece);

private:
    bool Refill();

    std::FILE* file_;
    std::vector<char> buffer_;
    std::size_t position_ = 0;
    std::size_t end_ = 0;
    long line_ = 1;
    int part_ = 0;
    std::size_t offset_ = 0;
};

// A piece's text cut at its first TAB. Both parts are views into the text, and rest is
// followed by the text's final zero.
struct TabSplit {
    bool hasTab = false;
    // Every byte before the first TAB, exactly.
    std::string_view name;
    // Every byte after it, the line end included.
    std::string_view rest;
};

TabSplit SplitAtTab(std::string_view text);

// What a piece defines.
struct Definition {
    bool hasTab = false;
    // Every byte before the first TAB, exactly.
    std::string name;
    // The decimal number after the TAB, read as atoi reads it, held at the int range.
    int number = 0;
};

// text must be followed by a zero byte, as a piece's Text() is.
Definition ParseDefinition(std::string_view text);

// Leading white space, an optional sign, decimal digits up to the first other
// character; 0 without digits. Saturates at INT_MIN and INT_MAX instead of wrapping.
int ReadNumber(const char* text);
// The same, telling where the digits end: end is set past the last digit, or to text
// when there are no digits (as strtol does).
int ReadNumber(const char* text, const char** end);

}  // namespace translate::table_file
