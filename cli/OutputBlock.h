#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace cli {

// Text gathered in memory and written to a stream in one piece, so that a command
// printing a line per input line makes one write per block instead of one per line.
// The appends are inline: they run once or more for every line.
class OutputBlock {
public:
    explicit OutputBlock(std::ostream& stream);

    void Append(std::string_view text) {
        if (text.size() > buffer_.size() - size_) Grow(text.size());
        std::memcpy(buffer_.data() + size_, text.data(), text.size());
        size_ += text.size();
    }
    void Append(char c) {
        if (size_ == buffer_.size()) Grow(1);
        buffer_[size_++] = c;
    }
    void AppendNumber(std::uint64_t number) {
        char digits[20];
        char* first = digits + sizeof digits;
        do {
            *--first = static_cast<char>('0' + number % 10);
            number /= 10;
        } while (number != 0);
        Append(std::string_view(first, static_cast<std::size_t>(digits + sizeof digits - first)));
    }

    // Writes what was gathered and flushes the stream. On failure answers why ("No space
    // left on device"), and the stream keeps failing; an empty text when all went out.
    std::string Flush();

private:
    void Grow(std::size_t more);

    std::ostream& stream_;
    std::vector<char> buffer_;
    std::size_t size_ = 0;
};

}  // namespace cli
