#include "files/AtomicFile.h"

#include <cerrno>

namespace files {

FileError WriteToStream(std::FILE* stream, const std::string& name,
                        const std::function<FileError(std::FILE*)>& produce) {
    errno = 0;
    FileError error = produce(stream);
    // A write that failed inside produce left its reason here, and the flush may not
    // fail again.
    int number = errno;
    if (std::fflush(stream) != 0) number = errno;
    if (std::ferror(stream) && !error) {
        error.kind = FileErrorKind::Write;
        error.number = number != 0 ? number : EIO;
    }
    if (error) error.file = name;
    return error;
}

}  // namespace files
