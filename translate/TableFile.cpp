/*
 * Cuts a table file into pieces of at most kPieceSize bytes and reads a name and a number out of a
 * piece's text. Next copies from a 64 KiB buffer that Refill loads, and keeps the line, part and
 * offset for the piece after it. ParseDefinition splits the text at its TAB and passes the rest to
 * ReadNumber. The reader does not close the FILE it is given.
 */
#include "translate/TableFile.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace translate::table_file {

PieceReader::PieceReader(std::FILE* file) : file_(file), buffer_(1 << 16) {}

bool PieceReader::Refill() {
    position_ = 0;
    end_ = std::fread(buffer_.data(), 1, buffer_.size(), file_);
    return end_ > 0;
}

bool PieceReader::Next(Piece& piece) {
    piece.bytes.clear();
    piece.line = line_;
    piece.part = part_;
    piece.offset = offset_;
    // Goes on over a buffer boundary, so the end of the buffer never cuts a piece. A line of 200
    // bytes gives 131 bytes as part 0, then 69 as part 1 at offset 131.
    while (piece.bytes.size() < kPieceSize && (position_ < end_ || Refill())) {
        const char* start = buffer_.data() + position_;
        const std::size_t wanted = std::min(kPieceSize - piece.bytes.size(), end_ - position_);
        const void* lineEnd = std::memchr(start, '\n', wanted);
        const std::size_t taken =
            lineEnd ? static_cast<const char*>(lineEnd) - start + 1 : wanted;
        piece.bytes.append(start, taken);
        position_ += taken;
        if (lineEnd) break;
    }
    if (piece.bytes.empty()) return false;
    if (piece.bytes.back() == '\n') {
        ++line_;
        part_ = 0;
        offset_ = 0;
    } else {
        ++part_;
        offset_ += piece.bytes.size();
    }
    return true;
}

namespace {

bool IsSpace(char c) {
    // The C locale's white space; a host may have changed the process locale.
    return c == ' ' || (c >= '\t' && c <= '\r');
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

int ReadNumber(const char* text) { return ReadNumber(text, nullptr); }

int ReadNumber(const char* text, const char** end) {
    const char* const start = text;
    while (IsSpace(*text)) ++text;
    bool negative = false;
    if (*text == '+' || *text == '-') negative = *text++ == '-';
    // Accumulated as a negative number, whose range reaches INT_MIN.
    long long value = 0;
    const char* const digits = text;
    for (; IsDigit(*text); ++text) {
        value = value * 10 - (*text - '0');
        // Clamped at each digit, so a long run of digits cannot overflow. 2147483648 still fits
        // here and becomes INT_MAX below unless a minus came first.
        if (value < INT_MIN) value = INT_MIN;
    }
    // Without digits, the skipped spaces and sign are given back too.
    if (end) *end = text == digits ? start : text;
    if (negative) return static_cast<int>(value);
    return value < -INT_MAX ? INT_MAX : static_cast<int>(-value);
}

TabSplit SplitAtTab(std::string_view text) {
    const auto tab = text.find('\t');
    if (tab == std::string_view::npos) return {};
    return {true, text.substr(0, tab), text.substr(tab + 1)};
}

Definition ParseDefinition(std::string_view text) {
    Definition definition;
    const TabSplit split = SplitAtTab(text);
    if (!split.hasTab) return definition;
    definition.hasTab = true;
    definition.name = split.name;
    // rest is a view, not a copy: its data runs on to the text's final zero, which stops
    // ReadNumber.
    definition.number = ReadNumber(split.rest.data());
    return definition;
}

}  // namespace translate::table_file
