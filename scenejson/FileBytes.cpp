// Read, not mapped: a mapped file that another program cuts short while it is read
// would end this one with a bus error.
#include "scenejson/FileBytes.h"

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

// Large pages where the system has them: a large file costs few page faults, and is
// handed back a large page at a time.
constexpr std::size_t kLargePage = std::size_t{2} << 20;

// Bytes a window holds at least.
constexpr std::size_t kWindow = 1 << 20;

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
    void* base = mmap(nullptr, bytes->reserved_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (base == MAP_FAILED) return nullptr;
    bytes->base_ = static_cast<char*>(base);
#ifdef MADV_HUGEPAGE
    if (bytes->reserved_ >= kLargePage) madvise(base, bytes->reserved_, MADV_HUGEPAGE);
#endif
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
    const std::size_t end = offset / kLargePage * kLargePage;
    if (end <= released_) return;
    madvise(base_ + released_, end - released_, MADV_DONTNEED);
    released_ = end;
}

std::unique_ptr<FileWindow> FileWindow::Open(const std::string& path, const FileStamp& stamp) {
    const int descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) return nullptr;
    std::unique_ptr<FileWindow> window(new FileWindow(descriptor, stamp));
    if (!window->Intact()) return nullptr;
    return window;
}

FileWindow::~FileWindow() { close(descriptor_); }

std::string_view FileWindow::From(std::uint64_t from, std::size_t length) {
    if (from >= size_) return {};
    const std::uint64_t wanted = std::min<std::uint64_t>(length, size_ - from);
    if (from < start_ || from + wanted > start_ + filled_) {
        const auto size = static_cast<std::size_t>(std::min<std::uint64_t>(std::max(kWindow, length), size_ - from));
        if (bytes_.size() < size) bytes_.resize(size);
        const long long got = ReadAll(descriptor_, bytes_.data(), size, static_cast<off_t>(from));
        start_ = from;
        filled_ = got < 0 ? 0 : static_cast<std::size_t>(got);
        if (filled_ < size) short_ = true;
    }
    const auto skip = static_cast<std::size_t>(from - start_);
    return {bytes_.data() + skip, filled_ - std::min(skip, filled_)};
}

bool FileWindow::Intact() const {
    struct stat info {};
    return !short_ && fstat(descriptor_, &info) == 0 && S_ISREG(info.st_mode) && StampFrom(info) == stamp_;
}

}  // namespace scenejson
