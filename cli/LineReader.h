#pragma once
#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace cli {

// Reads a file descriptor in blocks and hands out its lines, each without its '\n'. A
// block is whatever one read gives, so a terminal hands over each line as it is typed.
// A last line without a line end is a line too.
class LineReader {
public:
    explicit LineReader(int descriptor);

    // Reads the next block; false at the end of the input (or when reading failed) and
    // nothing is left to hand out.
    bool Fill();
    // The next whole line of what was read; none when the rest waits for the next Fill.
    std::optional<std::string_view> NextLine();
    // errno of a failed read, 0 when the input ended normally.
    int Error() const { return error_; }

private:
    int descriptor_;
    std::vector<char> buffer_;
    std::size_t begin_ = 0;     // the first byte not handed out
    std::size_t searched_ = 0;  // bytes from begin_ known to hold no '\n'
    std::size_t end_ = 0;       // the end of what was read
    bool ended_ = false;
    int error_ = 0;
};

}  // namespace cli
