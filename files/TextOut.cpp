#include "files/TextOut.h"

#include <cerrno>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace files {
namespace {

constexpr std::size_t kPiece = 1 << 20;

int EmptyFile(std::FILE* file) {
    if (std::fflush(file) != 0 || std::fseek(file, 0, SEEK_SET) != 0) return errno != 0 ? errno : EIO;
#ifdef _WIN32
    return _chsize_s(_fileno(file), 0);
#else
    return ftruncate(fileno(file), 0) == 0 ? 0 : errno;
#endif
}

}  // namespace

void TextOut::Write(std::string_view bytes) {
    if (failure_ != 0 || bytes.empty()) return;
    errno = 0;
    if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) failure_ = errno != 0 ? errno : EIO;
}

void TextOut::Append(std::string_view bytes) {
    if (file_ && bytes.size() >= kPiece / 4) {
        Flush(true);
        Write(bytes);
        return;
    }
    buffer_.append(bytes);
    Flush();
}

void TextOut::Flush(bool all) {
    if (!file_ || (!all && buffer_.size() < kPiece)) return;
    Write(buffer_);
    buffer_.clear();
}

bool TextOut::Discard() {
    buffer_.clear();
    if (!file_ || failure_ != 0) return failure_ == 0;
    failure_ = EmptyFile(file_);
    return failure_ == 0;
}

}  // namespace files
