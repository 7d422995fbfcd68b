#pragma once
// The scene text as the JSON library reads it, one character at a time, with the reader
// told how far the library has come. A number too large for a double (1e400) would stop
// the library, though JSON allows it; the library is shown a zero of the same length in
// its place, so places in the text stay where they are and the reader takes the
// number's own bytes from the text.
#include <cstddef>
#include <iterator>
#include <string_view>
#include <utility>
#include <vector>

namespace scenejson {

class JsonInput {
public:
    explicit JsonInput(std::string_view text);

    // How many characters the library has taken.
    std::size_t Position() const { return position_; }
    std::string_view Text() const { return text_; }
    // How many numbers shown as zeros the library has passed.
    std::size_t ZeroedPassed() const { return nextZeroed_; }

    class Iterator {
    public:
        using iterator_category = std::input_iterator_tag;
        using value_type = char;
        using difference_type = std::ptrdiff_t;
        using pointer = const char*;
        using reference = char;

        Iterator(JsonInput* input, bool atEnd) : input_(input), atEnd_(atEnd) {}
        char operator*() const { return input_->Current(); }
        Iterator& operator++() {
            input_->Advance();
            return *this;
        }
        bool operator==(const Iterator& other) const { return Done() == other.Done(); }
        bool operator!=(const Iterator& other) const { return !(*this == other); }

    private:
        bool Done() const { return atEnd_ || input_->position_ == input_->text_.size(); }

        JsonInput* input_;
        bool atEnd_;
    };

    Iterator begin() { return Iterator(this, false); }
    Iterator end() { return Iterator(this, true); }

private:
    char Current() const;
    void Advance();

    std::string_view text_;
    std::size_t position_ = 0;
    // Ranges shown as zeros, in text order, and the first one not yet passed.
    std::vector<std::pair<std::size_t, std::size_t>> zeroed_;
    std::size_t nextZeroed_ = 0;
};

}  // namespace scenejson
