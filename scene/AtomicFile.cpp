/*
 * Fills a temporary file beside the target and renames it into place once its content is flushed
 * and closed. An error from opening returns at once; a later one blocks the rename and leads to
 * the temporary's removal.
 */
#include "scene/AtomicFile.h"

#include <cerrno>
#include <chrono>
#include <filesystem>

#include "host/CFile.h"

namespace scene {
namespace {

namespace fs = std::filesystem;

// For out.json the name looks like .out.json.123-1.tmp. The counter gives a new name on each pass
// of the loop, and staying in the target's folder keeps the rename within one directory.
fs::path TemporaryBeside(const fs::path& target) {
    static unsigned long counter = 0;
    const auto ticks = static_cast<unsigned long long>(
        std::chrono::steady_clock::now().time_since_epoch().count());
    for (;;) {
        const std::string name = "." + target.filename().string() + "." +
                                 std::to_string(ticks % 1000000007ull) + "-" +
                                 std::to_string(++counter) + ".tmp";
        fs::path candidate = target.parent_path() / name;
        std::error_code ec;
        // A lookup that fails also answers false, so the candidate is returned and the trouble is
        // left to the opening.
        if (!fs::exists(candidate, ec)) return candidate;
    }
}

FileError Failure(FileErrorKind kind, int number) {
    FileError error;
    error.kind = kind;
    error.number = number;
    return error;
}

// A rename's error may come from the system's own numbering rather than errno's.
FileError ReplaceFailure(const std::error_code& ec) {
    if (ec.category() == std::generic_category()) return Failure(FileErrorKind::Replace, ec.value());
    FileError error = Failure(FileErrorKind::Replace, 0);
    error.detail = "cannot replace it: " + ec.message();
    return error;
}

}  // namespace

FileError WriteFileAtomically(const std::string& path,
                              const std::function<FileError(std::FILE*)>& produce) {
    const fs::path target(path);
    const fs::path temporary = TemporaryBeside(target);
    errno = 0;
    cfile::File file = cfile::Open(temporary.string().c_str(), "wb");
    if (!file) {
        FileError error = Failure(FileErrorKind::CreateTemporary, errno);
        error.file = path;
        return error;
    }

    FileError error = produce(file.get());
    errno = 0;
    const bool flushed = std::fflush(file.get()) == 0 && !std::ferror(file.get());
    // Saved before Close can change errno.
    const int flushError = errno;
    // Closed even when produce gave up, so the removal below never meets an open file.
    const bool closed = cfile::Close(file);
    // An error from produce takes precedence over a failed flush or close.
    if (!error && (!flushed || !closed)) error = Failure(FileErrorKind::Write, flushError);

    std::error_code ec;
    if (!error) {
        // The new file keeps the old one's permissions; a failure here harms nothing.
        const fs::file_status old = fs::status(target, ec);
        if (!ec && fs::exists(old)) fs::permissions(temporary, old.permissions(), ec);
        // Rename sets ec anew, which drops any failure from the permissions step.
        fs::rename(temporary, target, ec);
        if (ec) error = ReplaceFailure(ec);
    }
    if (!error) return error;
    fs::remove(temporary, ec);
    error.file = path;
    return error;
}

}  // namespace scene
