#pragma once
#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace cli {

// Text gathered in memory and written to a stream in one piece, so that a command
// printing a line per input line makes one write per block instead of one per line.
class OutputBlock {
public:
    explicit OutputBlock(std::ostream& stream);

    void Append(std::string_view text) { text_.insert(text_.end(), text.begin(), text.end()); }
    void Append(char c) { text_.push_back(c); }
    void AppendNumber(std::uint64_t number);

    // Writes what was gathered and flushes the stream. On failure answers why ("No space
    // left on device"), and the stream keeps failing; an empty text when all went out.
    std::string Flush();

private:
    std::ostream& stream_;
    std::vector<char> text_;
};

}  // namespace cli
