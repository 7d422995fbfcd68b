#include "files/AtomicFile.h"

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <string>

namespace files {
namespace {

namespace fs = std::filesystem;

// A rename's error may come from the system's own numbering rather than errno's.
FileError ReplaceFailure(const std::error_code& ec, const std::string& path) {
    if (ec.category() == std::generic_category())
        return SystemError(FileErrorKind::Replace, ec.value(), path);
    FileError error = SystemError(FileErrorKind::Replace, 0, path);
    error.detail = "cannot replace it: " + ec.message();
    return error;
}

// Created exclusively, so that no file of that name is ever written through.
int CreateTemporary(const fs::path& target, fs::path& temporary) {
    static unsigned counter = 0;
    for (int attempt = 0; attempt < 1000; ++attempt) {
        temporary = target.parent_path() /
                    ("." + target.filename().string() + "." + std::to_string(++counter) + ".tmp");
        const int fd = _open(temporary.string().c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY,
                             _S_IREAD | _S_IWRITE);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

}  // namespace

// Devices are not named by paths that the command or the host write.
bool WritesInPlace(const std::string&) { return false; }

// The files written here are created without _O_APPEND.
bool CanWriteOver(std::FILE* stream) {
    struct _stat64 status {};
    return _fstat64(_fileno(stream), &status) == 0 && (status.st_mode & _S_IFREG) != 0;
}

FileError RefusalToWrite(const std::string& path) {
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    if (ec || !fs::exists(status)) return FileError();
    if (fs::is_directory(status)) return SystemError(FileErrorKind::Replace, EISDIR, path);
    // The read-only attribute, which a rename over the file would not ask about.
    if ((status.permissions() & fs::perms::owner_write) == fs::perms::none)
        return SystemError(FileErrorKind::Replace, EACCES, path);
    return FileError();
}

FileError WriteFileAtomically(const std::string& path,
                              const std::function<FileError(std::FILE*)>& produce) {
    if (FileError refused = RefusalToWrite(path)) return refused;
    const fs::path target(path);
    fs::path temporary;
    const int fd = CreateTemporary(target, temporary);
    if (fd < 0) return SystemError(FileErrorKind::CreateTemporary, errno, path);
    std::FILE* file = _fdopen(fd, "wb");
    if (!file) {
        _close(fd);
        std::error_code ec;
        fs::remove(temporary, ec);
        return SystemError(FileErrorKind::Write, EIO, path);
    }
    FileError error = WriteToStream(file, path, produce);
    if (!error && _commit(fd) != 0) error = SystemError(FileErrorKind::Write, errno, path);
    if (std::fclose(file) != 0 && !error) error = SystemError(FileErrorKind::Write, errno, path);

    std::error_code ec;
    if (!error) {
        fs::rename(temporary, target, ec);
        if (ec) error = ReplaceFailure(ec, path);
    }
    if (error) fs::remove(temporary, ec);
    return error;
}

}  // namespace files
