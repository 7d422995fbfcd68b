/*
 * Keeps scratch data in a temporary file that lives as long as its descriptor, which Open creates
 * and the destructor closes. Append and ReadAt share the descriptor's one file position, so each
 * seeks before it moves bytes, and calls on one object must not overlap.
 */
#include "files/ScratchFile.h"

#include <fcntl.h>
#include <io.h>
#include <process.h>
#include <sys/stat.h>

#include <cerrno>
#include <climits>
#include <filesystem>
#include <string>
#include <system_error>

namespace files {
namespace {

// Deleted by the system when its last handle closes, even when the process is killed.
int OpenTemporary() {
    const std::filesystem::path folder = std::filesystem::u8path(ScratchFile::Folder());
    static unsigned counter = 0;
    for (int attempt = 0; attempt < 1000; ++attempt) {
        // The process id keeps names apart between processes and the counter within one; a name
        // already taken gives EEXIST and the next number is tried, while any other error ends the
        // search.
        const std::filesystem::path name =
            folder / ("chromabind-scratch-" + std::to_string(_getpid()) + "-" + std::to_string(++counter) + ".tmp");
        // Without _O_BINARY line ends would be translated, and offsets would no longer match
        // size_.
        const int fd = _wopen(name.c_str(), _O_RDWR | _O_CREAT | _O_EXCL | _O_BINARY | _O_TEMPORARY | _O_SHORT_LIVED,
                              _S_IREAD | _S_IWRITE);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

constexpr std::size_t kMostAtOnce = 1u << 30;

}  // namespace

std::string ScratchFile::Folder() {
    std::error_code ec;
    const std::filesystem::path folder = std::filesystem::temp_directory_path(ec);
    return ec ? std::string(".") : folder.u8string();
}

std::unique_ptr<ScratchFile> ScratchFile::Open() {
    const int fd = OpenTemporary();
    if (fd < 0) return nullptr;
    return std::unique_ptr<ScratchFile>(new ScratchFile(fd));
}

ScratchFile::~ScratchFile() { _close(fd_); }

bool ScratchFile::Append(const void* data, std::size_t size) {
    // A ReadAt since the last Append may have left the position anywhere.
    if (_lseeki64(fd_, static_cast<__int64>(size_), SEEK_SET) < 0) return false;
    const char* bytes = static_cast<const char*>(data);
    while (size > 0) {
        const int written = _write(fd_, bytes, static_cast<unsigned>(size < kMostAtOnce ? size : kMostAtOnce));
        if (written <= 0) {
            if (written == 0) errno = ENOSPC;
            return false;
        }
        bytes += written;
        size -= static_cast<std::size_t>(written);
        size_ += static_cast<std::uint64_t>(written);
    }
    return true;
}

bool ScratchFile::ReadAt(std::uint64_t offset, void* data, std::size_t size) const {
    if (_lseeki64(fd_, static_cast<__int64>(offset), SEEK_SET) < 0) return false;
    char* bytes = static_cast<char*>(data);
    while (size > 0) {
        const int got = _read(fd_, bytes, static_cast<unsigned>(size < kMostAtOnce ? size : kMostAtOnce));
        if (got <= 0) {
            // Zero is the end of the file, which sets no errno of its own.
            if (got == 0) errno = EIO;
            return false;
        }
        bytes += got;
        size -= static_cast<std::size_t>(got);
    }
    return true;
}

}  // namespace files
