#include "cli/LineReader.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace cli {

namespace {

// What a pipe holds; larger blocks make the answers and messages of a block outgrow
// the caches before they are written.
constexpr std::size_t kBlockSize = 1 << 16;

}  // namespace

LineReader::LineReader(int descriptor) : descriptor_(descriptor), buffer_(kBlockSize) {}

bool LineReader::Fill() {
    if (ended_) return false;
    // Keep the line begun at the front; a line longer than the buffer doubles it.
    if (begin_ > 0) {
        std::memmove(buffer_.data(), buffer_.data() + begin_, end_ - begin_);
        end_ -= begin_;
        begin_ = 0;
    }
    if (end_ == buffer_.size()) buffer_.resize(buffer_.size() * 2);
    ssize_t got;
    do {
        got = read(descriptor_, buffer_.data() + end_, buffer_.size() - end_);
    } while (got < 0 && errno == EINTR);
    if (got > 0) {
        end_ += static_cast<std::size_t>(got);
        return true;
    }
    ended_ = true;
    if (got < 0) error_ = errno;
    return begin_ != end_;
}

std::optional<std::string_view> LineReader::NextLine() {
    const char* const start = buffer_.data() + begin_;
    const std::size_t left = end_ - begin_;
    const auto* lineEnd = static_cast<const char*>(std::memchr(start + searched_, '\n', left - searched_));
    if (lineEnd) {
        const std::size_t length = static_cast<std::size_t>(lineEnd - start);
        begin_ += length + 1;
        searched_ = 0;
        return std::string_view(start, length);
    }
    if (!ended_ || left == 0) {
        searched_ = left;
        return std::nullopt;
    }
    begin_ = end_;
    searched_ = 0;
    return std::string_view(start, left);
}

}  // namespace cli
