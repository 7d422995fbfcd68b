// Read, not mapped: a mapped file that another program cuts short while it is read
// would end this one with a bus error.
#include "scene/FileBytes.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace scene {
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

// Reads size bytes at most; the count read, or -1.
long long ReadAll(int descriptor, char* into, std::size_t size) {
    std::size_t got = 0;
    while (got < size) {
        const ssize_t piece = read(descriptor, into + got, size - got);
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
    const std::size_t end = offset / PageSize() * PageSize();
    if (end <= released_) return;
    madvise(base_ + released_, end - released_, MADV_DONTNEED);
    released_ = end;
}

}  // namespace scene
