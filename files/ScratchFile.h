#pragma once
// A file for data too large to keep in memory while it is made: written once, front to
// back, and read back. It has no name, or one the system removes when it is closed or the
// process ends however it ends, so that nothing of it is left behind. It lies in the
// system's temporary folder.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace files {

class ScratchFile {
public:
    // None when no such file can be made; errno says why.
    static std::unique_ptr<ScratchFile> Open();
    // Where scratch files go, for errors to name.
    static std::string Folder();
    ~ScratchFile();
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;

    // False when not all could be written; errno says why.
    bool Append(const void* data, std::size_t size);
    // Bytes written before; false when they could not be read (errno).
    bool ReadAt(std::uint64_t offset, void* data, std::size_t size) const;
    std::uint64_t Size() const { return size_; }

private:
    explicit ScratchFile(int fd) : fd_(fd) {}

    int fd_;
    std::uint64_t size_ = 0;
};

}  // namespace files
