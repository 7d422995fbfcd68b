// The window a file is read through, whichever system reads it.
#include <algorithm>

#include "scenejson/FileBytes.h"

namespace scenejson {
namespace {

// Bytes a window holds at least.
constexpr std::size_t kWindow = 1 << 20;

}  // namespace

std::string_view FileWindow::From(std::uint64_t from, std::size_t length) {
    if (from >= size_) return {};
    const std::uint64_t wanted = std::min<std::uint64_t>(length, size_ - from);
    if (from < start_ || from + wanted > start_ + filled_) {
        const auto size = static_cast<std::size_t>(std::min<std::uint64_t>(std::max(kWindow, length), size_ - from));
        if (bytes_.size() < size) bytes_.resize(size);
        const long long got = ReadAt(descriptor_, bytes_.data(), size, from);
        start_ = from;
        filled_ = got < 0 ? 0 : static_cast<std::size_t>(got);
        if (filled_ < size) short_ = true;
    }
    const auto skip = static_cast<std::size_t>(from - start_);
    return {bytes_.data() + skip, filled_ - std::min(skip, filled_)};
}

}  // namespace scenejson
