#include "scenejson/FileBytes.h"
#include "scenejson/SceneBytes.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace scenejson {
namespace {

FileStamp StampFrom(const struct stat& info) {
    FileStamp stamp;
    stamp.size = static_cast<std::uint64_t>(info.st_size);
    stamp.modifiedNs = static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
    stamp.device = static_cast<std::uint64_t>(info.st_dev);
    stamp.inode = static_cast<std::uint64_t>(info.st_ino);
    return stamp;
}

std::size_t PageSize() { return static_cast<std::size_t>(sysconf(_SC_PAGESIZE)); }

#ifdef MAP_POPULATE
constexpr int kPopulate = MAP_POPULATE;
#else
constexpr int kPopulate = 0;
#endif

// Pages are handed back this many bytes at a time.
constexpr std::size_t kReleaseStep = std::size_t{2} << 20;

// Reads size bytes at most, from offset at when it is not negative; the count read, or -1.
long long ReadAll(int descriptor, char* into, std::size_t size, off_t at = -1) {
    std::size_t got = 0;
    while (got < size) {
        const ssize_t piece = at < 0 ? read(descriptor, into + got, size - got)
                                     : pread(descriptor, into + got, size - got, at + static_cast<off_t>(got));
        if (piece < 0 && errno == EINTR) continue;
        if (piece < 0) return -1;
        if (piece == 0) break;
        got += static_cast<std::size_t>(piece);
    }
    return static_cast<long long>(got);
}

class Descriptor {
public:
    explicit Descriptor(int descriptor) : descriptor_(descriptor) {}
    ~Descriptor() {
        if (descriptor_ >= 0) close(descriptor_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return descriptor_; }

private:
    int descriptor_;
};

}  // namespace

std::unique_ptr<FileBytes> FileBytes::Read(const std::string& path, std::size_t padding) {
    const Descriptor file(open(path.c_str(), O_RDONLY | O_CLOEXEC));
    struct stat info {};
    if (file.Get() < 0 || fstat(file.Get(), &info) != 0 || !S_ISREG(info.st_mode)) return nullptr;
    std::unique_ptr<FileBytes> bytes(new FileBytes);
    bytes->stamp_ = StampFrom(info);
    bytes->size_ = static_cast<std::size_t>(info.st_size);
    const std::size_t page = PageSize();
    bytes->reserved_ = (bytes->size_ + padding + page - 1) / page * page;
    // Mapped, the bytes cost neither fresh pages nor a copy, where the padding fits in
    // the rest of the last page (which reads as zeros).
    if (bytes->reserved_ == (bytes->size_ + page - 1) / page * page) {
        bytes->mapping_ = GuardedMapping::Map(file.Get(), bytes->size_);
        if (bytes->mapping_) return bytes;
    }
    // Ordinary pages, made all at once: every byte is written by the read, and a fresh
    // process pays for each page it touches. Large pages were tried and cost more: where
    // the system must find them whole (a virtual machine that hands freed memory back to
    // its host), a 127 MB file took from 9 to 345 ms to fault in, ordinary pages 45 ms.
    void* base = mmap(nullptr, bytes->reserved_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | kPopulate,
                      -1, 0);
    if (base == MAP_FAILED) return nullptr;
    bytes->base_ = static_cast<char*>(base);
    // A file that changed size while it was read is taken as far as it was read.
    const long long got = ReadAll(file.Get(), bytes->base_, bytes->size_);
    if (got < 0) return nullptr;
    bytes->size_ = static_cast<std::size_t>(got);
    return bytes;
}

FileBytes::~FileBytes() {
    if (base_) munmap(base_, reserved_);
}

void FileBytes::Release(std::size_t offset) {
    const std::size_t end = offset / kReleaseStep * kReleaseStep;
    if (end <= released_) return;
    if (mapping_) {
        mapping_->Release(end);
    } else {
        madvise(base_ + released_, end - released_, MADV_DONTNEED);
    }
    released_ = end;
}

std::optional<FileStamp> StampOf(const std::string& path) {
    struct stat info {};
    if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
    return StampFrom(info);
}

std::unique_ptr<FileWindow> FileWindow::Open(const std::string& path, const FileStamp& stamp) {
    const int descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) return nullptr;
    std::unique_ptr<FileWindow> window(new FileWindow(descriptor, stamp));
    if (!window->Intact()) return nullptr;
    return window;
}

FileWindow::~FileWindow() { close(descriptor_); }

long long ReadAt(int descriptor, char* into, std::size_t size, std::uint64_t at) {
    return ReadAll(descriptor, into, size, static_cast<off_t>(at));
}

bool FileWindow::Intact() const {
    struct stat info {};
    return !short_ && fstat(descriptor_, &info) == 0 && S_ISREG(info.st_mode) && StampFrom(info) == stamp_;
}

}  // namespace scenejson
