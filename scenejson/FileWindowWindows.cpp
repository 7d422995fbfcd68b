// The file window and stamps of the Windows build, through the C runtime's descriptors.
// Its stamps know a file's modification to the second and neither device nor inode: a file changed
// within the second it was read, to the same size, passes for the file that was read.
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>

#include "scenejson/FileBytes.h"
#include "scenejson/SceneBytes.h"

namespace scenejson {
namespace {

// Bytes a window holds at least.
constexpr std::size_t kWindow = 1 << 20;

FileStamp StampFrom(const struct _stat64& info) {
    FileStamp stamp;
    stamp.size = static_cast<std::uint64_t>(info.st_size);
    stamp.modifiedNs = static_cast<std::int64_t>(info.st_mtime) * 1000000000;
    // No device: the runtime gives a path's drive but a descriptor's own number.
    return stamp;
}

bool IsRegular(const struct _stat64& info) { return (info.st_mode & _S_IFMT) == _S_IFREG; }

}  // namespace

std::optional<FileStamp> StampOf(const std::string& path) {
    struct _stat64 info {};
    if (_stat64(path.c_str(), &info) != 0 || !IsRegular(info)) return std::nullopt;
    return StampFrom(info);
}

std::unique_ptr<FileWindow> FileWindow::Open(const std::string& path, const FileStamp& stamp) {
    const int descriptor = _open(path.c_str(), _O_RDONLY | _O_BINARY);
    if (descriptor < 0) return nullptr;
    std::unique_ptr<FileWindow> window(new FileWindow(descriptor, stamp));
    if (!window->Intact()) return nullptr;
    return window;
}

FileWindow::~FileWindow() { _close(descriptor_); }

std::string_view FileWindow::From(std::uint64_t from, std::size_t length) {
    if (from >= size_) return {};
    const std::uint64_t wanted = std::min<std::uint64_t>(length, size_ - from);
    if (from < start_ || from + wanted > start_ + filled_) {
        const auto size = static_cast<std::size_t>(std::min<std::uint64_t>(std::max(kWindow, length), size_ - from));
        if (bytes_.size() < size) bytes_.resize(size);
        std::size_t got = 0;
        if (_lseeki64(descriptor_, static_cast<__int64>(from), SEEK_SET) >= 0) {
            while (got < size) {
                const unsigned piece = static_cast<unsigned>(std::min<std::size_t>(size - got, 1u << 30));
                const int read = _read(descriptor_, bytes_.data() + got, piece);
                if (read <= 0) break;
                got += static_cast<std::size_t>(read);
            }
        }
        start_ = from;
        filled_ = got;
        if (filled_ < size) short_ = true;
    }
    const auto skip = static_cast<std::size_t>(from - start_);
    return {bytes_.data() + skip, filled_ - std::min(skip, filled_)};
}

bool FileWindow::Intact() const {
    struct _stat64 info {};
    return !short_ && _fstat64(descriptor_, &info) == 0 && IsRegular(info) && StampFrom(info) == stamp_;
}

}  // namespace scenejson
