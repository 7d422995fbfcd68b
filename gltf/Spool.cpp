#include "gltf/Spool.h"

#include <algorithm>
#include <cerrno>

namespace gltf {
namespace {

// Large enough that the scratch file is written in few calls, small enough to be no
// figure beside a drawing's data.
constexpr std::size_t kBlock = std::size_t{4} << 20;

}  // namespace

void Spool::AppendSlowly(const void* data, std::size_t size) {
    const char* bytes = static_cast<const char*>(data);
    if (storage_ == Storage::Memory) {
        const std::size_t held = Held();
        tail_.resize(std::max({held + size, 2 * tail_.size(), std::size_t{4096}}));
        room_ = tail_.size() - held;
        Append(bytes, size);
        return;
    }
    if (tail_.empty()) {
        tail_.resize(kBlock);
        room_ = kBlock;
    }
    while (size > 0) {
        const std::size_t part = std::min(size, room_);
        std::memcpy(tail_.data() + Held(), bytes, part);
        room_ -= part;
        bytes += part;
        size -= part;
        if (room_ == 0) Spill();
    }
}

void Spool::Spill() {
    const std::size_t held = Held();
    if (!file_ && !failure_) {
        file_ = files::ScratchFile::Open();
        if (!file_) failure_ = errno ? errno : EIO;
    }
    if (file_ && !failure_ && !file_->Append(tail_.data(), held)) failure_ = errno ? errno : EIO;
    spilled_ += held;
    room_ = tail_.size();
}

void Spool::ReadAt(std::uint64_t offset, void* data, std::size_t size) {
    char* bytes = static_cast<char*>(data);
    if (offset < spilled_) {
        const auto part = static_cast<std::size_t>(std::min<std::uint64_t>(size, spilled_ - offset));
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
