#include "files/TextOut.h"

#include <cerrno>
#include <system_error>

#ifdef _WIN32
#include <io.h>
#else
#include <sys/stat.h>
#include <unistd.h>
#endif
#if defined(__linux__)
#include <fcntl.h>
#endif

namespace files {
namespace {

// Written bytes the system is left to hold before it is told to write them to the disk.
constexpr std::size_t kWriteBackStep = std::size_t{8} << 20;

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
    if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) {
        failure_ = errno != 0 ? errno : EIO;
        return;
    }
    unsynced_ += bytes.size();
    if (unsynced_ >= kWriteBackStep) WriteBack();
}

// Files are synced once written whole; a large one written to the disk as it grows
// leaves the sync little to wait for (a 131 MB scene file: 6 to 14 ms instead of 34 to 50).
void TextOut::WriteBack() {
    unsynced_ = 0;
#if defined(__linux__)
    if (writesBack_ < 0) {
        struct stat status {};
        writesBack_ = fstat(fileno(file_), &status) == 0 && S_ISREG(status.st_mode) ? 1 : 0;
    }
    // A hint only: the pages already under way are passed over, and a failure is the sync's to tell.
    if (writesBack_ == 1) (void)sync_file_range(fileno(file_), 0, 0, SYNC_FILE_RANGE_WRITE);
#else
    writesBack_ = 0;
#endif
}

TextOut::~TextOut() {
    if (!writer_.joinable()) return;
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        ending_ = true;
    }
    changed_.notify_all();
    writer_.join();
}

void TextOut::AppendLarge(std::string_view bytes) {
    // Pieces of some megabytes are written from where they are, rather than copied.
    if (file_ && bytes.size() >= 4 * kPiece) {
        Flush(true);
        Write(bytes);
        return;
    }
    buffer_.append(bytes);
    Flush();
}

void TextOut::Flush(bool all) {
    if (!file_ || (!all && buffer_.size() < kPiece)) return;
    if (!all && !alone_) {
        HandOn();
        return;
    }
    AwaitWritten();
    Write(buffer_);
    buffer_.clear();
}

void TextOut::HandOn() {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [&] { return !handedOn_; });
    if (!writer_.joinable()) {
        try {
            writer_ = std::thread(&TextOut::Writing, this);
        } catch (const std::system_error&) {
            alone_ = true;
            lock.unlock();
            Write(buffer_);
            buffer_.clear();
            return;
        }
    }
    // The buffer that was written comes back empty, its room kept.
    buffer_.swap(handed_);
    handedOn_ = true;
    lock.unlock();
    changed_.notify_all();
}

void TextOut::AwaitWritten() {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [&] { return !handedOn_; });
}

void TextOut::Writing() {
    std::unique_lock<std::mutex> lock(mutex_);
    while (true) {
        changed_.wait(lock, [&] { return handedOn_ || ending_; });
        if (!handedOn_) return;
        lock.unlock();
        Write(handed_);
        handed_.clear();
        lock.lock();
        handedOn_ = false;
        changed_.notify_all();
    }
}

bool TextOut::Discard() {
    AwaitWritten();
    buffer_.clear();
    if (!file_ || failure_ != 0) return failure_ == 0;
    failure_ = EmptyFile(file_);
    return failure_ == 0;
}

int TextOut::Failure() {
    AwaitWritten();
    return failure_;
}

}  // namespace files
