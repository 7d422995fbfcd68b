#include "scene/Pages.h"

#include <algorithm>
#include <new>

namespace scene {
namespace {

constexpr std::size_t kFirstRegion = std::size_t{64} << 10;
constexpr std::size_t kLargestRegion = std::size_t{32} << 20;

std::size_t RoundUp(std::size_t bytes, std::size_t unit) { return (bytes + unit - 1) / unit * unit; }

}  // namespace

Pages::~Pages() {
    for (const Region& region : regions_) ::operator delete(region.base);
}

Pages::Region& Pages::Reserve(std::size_t bytes) {
    regions_.reserve(regions_.size() + 1);
    const Region region{::operator new(bytes), bytes};
    reserved_ += region.size;
    regions_.push_back(region);
    return regions_.back();
}

void* Pages::Take(std::size_t bytes) {
    bytes = RoundUp(std::max<std::size_t>(bytes, 1), kAlignment);
    if (bytes > left_) {
        const std::size_t grown = regions_.empty() ? kFirstRegion : std::min(2 * reserved_, kLargestRegion);
        if (bytes > grown / 4) {
            // A region of its own, so that the current one keeps its room for small pieces.
            return Reserve(bytes).base;
        }
        // The rest of the current region stays unused.
        left_ = 0;
        Region& region = Reserve(grown);
        next_ = static_cast<unsigned char*>(region.base);
        left_ = region.size;
    }
    void* taken = next_;
    next_ += bytes;
    left_ -= bytes;
    return taken;
}

}  // namespace scene
