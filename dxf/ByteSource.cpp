/*
 * Hands out a drawing's bytes piece by piece, from a text view that shrinks as it is read or from
 * a file that its source owns and closes.
 */
#include "dxf/ByteSource.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace dxf {

std::size_t TextSource::Read(char* buffer, std::size_t size) {
    const std::size_t count = std::min(size, text_.size());
    std::memcpy(buffer, text_.data(), count);
    text_.remove_prefix(count);
    return count;
}

FileSource::~FileSource() {
    if (file_ != nullptr) std::fclose(file_);
}

int FileSource::Open(const std::string& path) {
    errno = 0;
    file_ = std::fopen(path.c_str(), "rb");
    if (file_ != nullptr) return 0;
    return errno != 0 ? errno : ENOENT;
}

std::size_t FileSource::Read(char* buffer, std::size_t size) {
    // After a failure no further read is tried, so the first error number stays for Failure to
    // return.
    if (file_ == nullptr || failure_ != 0) return 0;
    errno = 0;
    const std::size_t count = std::fread(buffer, 1, size, file_);
    if (count == 0 && std::ferror(file_)) failure_ = errno != 0 ? errno : EIO;
    return count;
}

}  // namespace dxf
