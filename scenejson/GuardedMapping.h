#pragma once
// A file's bytes mapped for reading, straight from the system's cache of the file: no
// fresh memory and no copy, where a read costs both. A mapped file that another program
// cuts short would end the process with a bus error at the first byte past its new
// end; here such bytes read as zeros instead, and the mapping says it was cut short, so
// that the reader can throw away what it read and read the file again.
#include <cstddef>
#include <memory>

namespace scenejson {

class GuardedMapping {
public:
    // The first size bytes of the open file, at least one; none when they cannot be
    // mapped or guarded (too many mappings guarded at once), for the caller to read them.
    static std::unique_ptr<GuardedMapping> Map(int descriptor, std::size_t size);
    ~GuardedMapping();
    GuardedMapping(const GuardedMapping&) = delete;
    GuardedMapping& operator=(const GuardedMapping&) = delete;

    const char* Data() const { return base_; }
    std::size_t Size() const { return size_; }
    // Whether a byte past the file's end was read since it was mapped, and read as zero.
    bool CutShort() const;
    // The pages of the bytes before offset leave the process's memory; the bytes stay
    // readable (from the file again).
    void Release(std::size_t offset);

private:
    GuardedMapping(char* base, std::size_t size, std::size_t mapped, int slot)
        : base_(base), size_(size), mapped_(mapped), slot_(slot) {}

    char* base_;
    std::size_t size_;
    std::size_t mapped_;
    int slot_;
    std::size_t released_ = 0;
};

}  // namespace scenejson
