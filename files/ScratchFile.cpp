/*
 * Keeps scratch data in a file reached only through its descriptor. Open makes the file in Folder
 * and hands the descriptor to the object, whose destructor closes it. Append writes at size_ and
 * ReadAt at the caller's offset, both by position, so reads and writes may alternate without a
 * seek.
 */
#include "files/ScratchFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace files {
namespace {

// Unnamed where the file system allows; else named for as long as it takes to unlink.
int OpenUnnamed(const std::string& folder) {
#ifdef O_TMPFILE
    const int fd = open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    // Whatever the failure, the named way is tried next; if that fails too, its errno is the one
    // Open's caller sees.
    if (fd >= 0) return fd;
#endif
    std::string name = folder + "/chromabind-scratch-XXXXXX";
    const int fd2 = mkstemp(name.data());
    // The open descriptor keeps the data alive after the name is gone.
    if (fd2 >= 0) unlink(name.c_str());
    return fd2;
}

}  // namespace

// The system's choice; a TMPDIR that names no folder is still the user's choice, and
// fails rather than sending the data elsewhere.
std::string ScratchFile::Folder() {
    std::error_code ec;
    const std::filesystem::path folder = std::filesystem::temp_directory_path(ec);
    if (!ec) return folder.string();
    const char* named = std::getenv("TMPDIR");
    return named && *named ? named : "/tmp";
}

std::unique_ptr<ScratchFile> ScratchFile::Open() {
    const int fd = OpenUnnamed(Folder());
    if (fd < 0) return nullptr;
    return std::unique_ptr<ScratchFile>(new ScratchFile(fd));
}

ScratchFile::~ScratchFile() { close(fd_); }

bool ScratchFile::Append(const void* data, std::size_t size) {
    const char* bytes = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t written = pwrite(fd_, bytes, size, static_cast<off_t>(size_));
        // Interrupted before a byte was moved, so the same piece is tried again.
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) {
            if (written == 0) errno = ENOSPC;
            return false;
        }
        bytes += written;
        size -= static_cast<std::size_t>(written);
        // Counted piece by piece, so after a failure size_ still covers the bytes that were
        // written.
        size_ += static_cast<std::uint64_t>(written);
    }
    return true;
}

bool ScratchFile::ReadAt(std::uint64_t offset, void* data, std::size_t size) const {
    char* bytes = static_cast<char*>(data);
    while (size > 0) {
        const ssize_t got = pread(fd_, bytes, size, static_cast<off_t>(offset));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) {
            // The end of the file sets no errno, so a range reaching past it is given EIO.
            if (got == 0) errno = EIO;
            return false;
        }
        bytes += got;
        size -= static_cast<std::size_t>(got);
        offset += static_cast<std::uint64_t>(got);
    }
    return true;
}

}  // namespace files
