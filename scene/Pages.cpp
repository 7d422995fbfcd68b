#include "scene/Pages.h"

#include <algorithm>
#include <cstdint>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace scene {
namespace {

constexpr std::size_t kFirstRegion = std::size_t{64} << 10;
constexpr std::size_t kLargestRegion = std::size_t{32} << 20;
constexpr std::size_t kLargePage = std::size_t{2} << 20;

std::size_t RoundUp(std::size_t bytes, std::size_t unit) { return (bytes + unit - 1) / unit * unit; }

#if defined(__linux__) && defined(MADV_HUGEPAGE)
// A mapping of whole large pages at a large page's boundary, which the kernel can back
// with large pages: mapped a large page longer, and the part before the boundary and
// the rest after it handed back.
void* MapLargePages(std::size_t bytes) {
    void* mapped = mmap(nullptr, bytes + kLargePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) return nullptr;
    auto* const start = static_cast<unsigned char*>(mapped);
    const std::size_t before = (kLargePage - reinterpret_cast<std::uintptr_t>(start) % kLargePage) % kLargePage;
    unsigned char* const base = start + before;
    if (before > 0) munmap(start, before);
    munmap(base + bytes, kLargePage - before);
    madvise(base, bytes, MADV_HUGEPAGE);
    return base;
}
#endif

}  // namespace

Pages::~Pages() {
    for (const Region& region : regions_) {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
        if (region.mapped) {
            munmap(region.base, region.size);
            continue;
        }
#endif
        ::operator delete(region.base);
    }
}

Pages::Region& Pages::Reserve(std::size_t bytes) {
    Region region{nullptr, bytes, false};
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    if (bytes >= kLargePage) {
        region.size = RoundUp(bytes, kLargePage);
        region.base = MapLargePages(region.size);
        region.mapped = region.base != nullptr;
        if (!region.mapped) region.size = bytes;
    }
#endif
    regions_.reserve(regions_.size() + 1);
    if (region.base == nullptr) region.base = ::operator new(region.size);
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
