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

long long ReadAt(int descriptor, char* into, std::size_t size, std::uint64_t at) {
    if (_lseeki64(descriptor, static_cast<__int64>(at), SEEK_SET) < 0) return -1;
    std::size_t got = 0;
    while (got < size) {
        const unsigned piece = static_cast<unsigned>(std::min<std::size_t>(size - got, 1u << 30));
        const int read = _read(descriptor, into + got, piece);
        if (read < 0) return -1;
        if (read == 0) break;
        got += static_cast<std::size_t>(read);
    }
    return static_cast<long long>(got);
}

bool FileWindow::Intact() const {
    struct _stat64 info {};
    return !short_ && _fstat64(descriptor_, &info) == 0 && IsRegular(info) && StampFrom(info) == stamp_;
}

}  // namespace scenejson
