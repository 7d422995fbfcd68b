/*
 * With a file, hands the buffer on once it reaches 1 MiB or when asked; after a failed write,
 * later text is dropped.
 */
#include "scene/TextOut.h"

#include <cerrno>

namespace scene {

void TextOut::Flush(bool all) {
    constexpr std::size_t kPiece = 1 << 20;
    if (!file_ || (!all && buffer_.size() < kPiece)) return;
    if (failure_ == 0 && !buffer_.empty()) {
        errno = 0;
        if (std::fwrite(buffer_.data(), 1, buffer_.size(), file_) != buffer_.size()) {
            failure_ = errno != 0 ? errno : EIO;
        }
    }
    buffer_.clear();
}

}  // namespace scene
