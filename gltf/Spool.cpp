/*
 * Collects appended bytes in a growing memory tail and, when spilled, moves each full tail to a
 * scratch file opened at the first spill. Offsets below spilled_ lie in that file and later ones
 * in the tail, which is how reads find their bytes. The first failure's errno stays in failure_
 * and ends all further use of the file.
 */
#include "gltf/Spool.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace gltf {
namespace {

// Large enough that the scratch file is written in few calls, small enough to be no
// figure beside a drawing's data.
constexpr std::size_t kBlock = std::size_t{4} << 20;

}  // namespace

files::FileError ScratchError(int number) {
    files::FileError error = files::SystemError(files::FileErrorKind::Write, number);
    error.detail = "cannot keep its data in a scratch file in " + files::ScratchFile::Folder() + ": " +
                   std::strerror(number);
    return error;
}

// The block grows as a vector does: a small text never takes a whole block. Spilled, it
// stops at kBlock and goes to the scratch file whenever full.
void Spool::AppendSlowly(const void* data, std::size_t size) {
    const char* bytes = static_cast<const char*>(data);
    while (size > 0) {
        if (room_ == 0) {
            if (storage_ == Storage::Memory || tail_.size() < kBlock) {
                Grow();
            } else {
                Spill();
            }
        }
        const std::size_t part = std::min(size, room_);
        std::memcpy(tail_.data() + Held(), bytes, part);
        room_ -= part;
        bytes += part;
        size -= part;
    }
}

void Spool::Grow() {
    const std::size_t held = Held();
    // Sizes double from 64 KiB, so six doublings reach the 4 MiB block.
    std::size_t size = std::max(2 * tail_.size(), std::size_t{1} << 16);
    if (storage_ == Storage::Spilled) size = std::min(size, kBlock);
    tail_.resize(size);
    room_ = size - held;
}

void Spool::Spill() {
    const std::size_t held = Held();
    if (!file_ && !failure_) {
        file_ = files::ScratchFile::Open();
        // A failure_ of 0 means all is well, so EIO stands in where errno is not set.
        if (!file_) failure_ = errno ? errno : EIO;
    }
    if (file_ && !failure_ && !file_->Append(tail_.data(), held)) failure_ = errno ? errno : EIO;
    // Counted even when the write failed, so that Size and the offsets of later bytes still agree.
    spilled_ += held;
    room_ = tail_.size();
}

void Spool::ReadAt(std::uint64_t offset, void* data, std::size_t size) {
    char* bytes = static_cast<char*>(data);
    // A read may cross the border: with spilled_ at 4194304, 10 bytes at 4194300 take 4 from the
    // file and 6 from the tail. The range must end within Size().
    if (offset < spilled_) {
        const auto part = static_cast<std::size_t>(std::min<std::uint64_t>(size, spilled_ - offset));
        // failure_ is tested first, as file_ is null after a failed open.
        if (failure_ || !file_->ReadAt(offset, bytes, part)) {
            if (!failure_) failure_ = errno ? errno : EIO;
            std::memset(bytes, 0, part);
        }
        bytes += part;
        size -= part;
        offset += part;
    }
    if (size > 0) std::memcpy(bytes, tail_.data() + (offset - spilled_), size);
}

bool Spool::WriteTo(const ByteSink& sink) const {
    if (failure_) return false;
    std::vector<char> block;
    for (std::uint64_t offset = 0; offset < spilled_;) {
        const auto part = static_cast<std::size_t>(std::min<std::uint64_t>(kBlock, spilled_ - offset));
        block.resize(part);
        if (!file_->ReadAt(offset, block.data(), part)) {
            failure_ = errno ? errno : EIO;
            return false;
        }
        if (!sink(block.data(), part)) return false;
        offset += part;
    }
    return Held() == 0 || sink(tail_.data(), Held());
}

}  // namespace gltf
