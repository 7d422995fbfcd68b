#include "cli/OutputBlock.h"

#include <algorithm>
#include <cerrno>
#include <ostream>

namespace cli {

namespace {

constexpr std::size_t kInitialSize = 1 << 16;

}  // namespace

OutputBlock::OutputBlock(std::ostream& stream) : stream_(stream), buffer_(kInitialSize) {}

void OutputBlock::Grow(std::size_t more) { buffer_.resize(std::max(buffer_.size() * 2, size_ + more)); }

std::string OutputBlock::Flush() {
    errno = 0;
    if (stream_) {
        stream_.write(buffer_.data(), static_cast<std::streamsize>(size_));
        stream_.flush();
    }
    size_ = 0;
    if (stream_) return {};
    // The stream's own writes are the last calls that can have set errno.
    return errno != 0 ? std::strerror(errno) : "the stream failed";
}

}  // namespace cli
