#pragma once
// Bytes of a file's buffer as they are made: appended in order, read back now and then,
// and handed on whole when the file is written. Spilled, only the last block stays in
// memory and the rest goes to a scratch file, so that a file's data never stands whole
// in memory; else all of it stays there.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "files/FileError.h"
#include "files/ScratchFile.h"
#include "gltf/ByteSink.h"

namespace gltf {

enum class Storage { Memory, Spilled };

// The error of a scratch file that failed with that errno.
files::FileError ScratchError(int number);

class Spool {
public:
    explicit Spool(Storage storage = Storage::Memory) : storage_(storage) {}

    void Append(const void* data, std::size_t size) {
        if (size <= room_) {
            std::memcpy(tail_.data() + tail_.size() - room_, data, size);
            room_ -= size;
            return;
        }
        AppendSlowly(data, size);
    }
    template <typename Value>
    void AppendValue(const Value& value) {
        Append(&value, sizeof value);
    }

    std::uint64_t Size() const { return spilled_ + Held(); }
    // Bytes appended before, copied to data.
    void ReadAt(std::uint64_t offset, void* data, std::size_t size);
    // Every byte in order; false when the sink refused some, or the scratch file failed.
    bool WriteTo(const ByteSink& sink) const;
    // The errno of a scratch file that could not be made, written or read; 0 while all
    // is well. Bytes appended after a failure are lost.
    int Failure() const { return failure_; }

private:
    std::size_t Held() const { return tail_.size() - room_; }
    void AppendSlowly(const void* data, std::size_t size);
    void Grow();
    void Spill();

    Storage storage_;
    // The bytes in memory, then room_ bytes of space for more.
    std::vector<char> tail_;
    std::size_t room_ = 0;
    std::uint64_t spilled_ = 0;  // bytes in the scratch file, before the tail
    std::unique_ptr<files::ScratchFile> file_;
    mutable int failure_ = 0;  // a read back by WriteTo fails too
};

}  // namespace gltf
