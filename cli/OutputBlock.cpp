#include "cli/OutputBlock.h"

#include <cerrno>
#include <cstring>
#include <ostream>

namespace cli {

OutputBlock::OutputBlock(std::ostream& stream) : stream_(stream) {}

void OutputBlock::AppendNumber(std::uint64_t number) {
    char digits[20];
    char* first = std::end(digits);
    do {
        *--first = static_cast<char>('0' + number % 10);
        number /= 10;
    } while (number != 0);
    text_.insert(text_.end(), first, std::end(digits));
}

std::string OutputBlock::Flush() {
    errno = 0;
    if (stream_) {
        stream_.write(text_.data(), static_cast<std::streamsize>(text_.size()));
        stream_.flush();
    }
    text_.clear();
    if (stream_) return {};
    // The stream's own writes are the last calls that can have set errno.
    return errno != 0 ? std::strerror(errno) : "the stream failed";
}

}  // namespace cli
