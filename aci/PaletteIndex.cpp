/*
 * Builds and reads the two lookup structures for one set of palette channels, covering ACI numbers
 * 1 to 255. Exact matches go through a hash table with linear probing. Nearest matches go through
 * a grid over the colour cube, where each cell owns a slice of one shared candidate array. Both
 * must be built before use: an unfilled hash table finds nothing, and an unfilled grid has no
 * slices to index.
 */
#include "aci/PaletteIndex.h"

#include <algorithm>
#include <cmath>

#include "aci/AciFilter.h"

namespace AciFilter {
namespace {

constexpr int kFirstAci = 1;
constexpr int kLastAci = 255;

// Room for the single-precision rounding that settles near ties in the search.
constexpr double kRoundingSlack = 1e-4;

}  // namespace

void ExactIndex::Build(const PaletteChannels& palette) {
    slots_.fill(Slot{});
    for (int aci = kFirstAci; aci <= kLastAci; ++aci) {
        const auto& rgb = palette.rgb[aci];
        const PackedColor color = PackColor(rgb[0], rgb[1], rgb[2]);
        // At most 255 of the 1024 slots fill up, so probing here and in Find always reaches a free
        // slot and ends.
        for (unsigned slot = SlotOf(color);; slot = (slot + 1) % slots_.size()) {
            if (slots_[slot].aci == kEmptySlot) {
                slots_[slot] = Slot{color, static_cast<std::uint8_t>(aci)};
                break;
            }
            if (slots_[slot].color == color) break;  // a lower number has it
        }
    }
}

int ExactIndex::Find(PackedColor color) const {
    for (unsigned slot = SlotOf(color);; slot = (slot + 1) % slots_.size()) {
        if (slots_[slot].aci == kEmptySlot) return kNoAci;
        if (slots_[slot].color == color) return slots_[slot].aci;
    }
}

// Keeps the top four bits of each channel: 200, 100, 50 become 12, 6, 3, giving cell 12 + 6 * 16 +
// 3 * 256 = 876.
int NearestCells::CellOf(PackedColor color) {
    constexpr int kShift = 8 - kCellBits;
    const int red = static_cast<int>(RedOf(color)) >> kShift;
    const int green = static_cast<int>(GreenOf(color)) >> kShift;
    const int blue = static_cast<int>(BlueOf(color)) >> kShift;
    return red | green << kCellBits | blue << (2 * kCellBits);
}

void NearestCells::Build(const PaletteChannels& palette) {
    constexpr int kSpan = 256 >> kCellBits;
    constexpr int kMask = (1 << kCellBits) - 1;
    // The leading 0 lets cell n span starts_[n] to starts_[n + 1], the last cell included.
    starts_.assign(1, 0);
    entries_.clear();
    std::array<double, 256> nearest{};
    for (int cell = 0; cell < kCells; ++cell) {
        const int low[3] = {(cell & kMask) * kSpan, (cell >> kCellBits & kMask) * kSpan,
                            (cell >> (2 * kCellBits) & kMask) * kSpan};
        // The smallest distance within which some entry lies of every colour of the cell.
        double coveringDistance = 1e9;
        for (int aci = kFirstAci; aci <= kLastAci; ++aci) {
            double nearDistance = 0.0;
            double farDistance = 0.0;
            for (int c = 0; c < 3; ++c) {
                const double value = palette.rgb[aci][c] / 255.0;
                const double lo = low[c] / 255.0;
                const double hi = (low[c] + kSpan - 1) / 255.0;
                // For a cell channel spanning 0 to 15 and a value of 20, gap is 5/255 and reach is
                // 20/255.
                const double gap = value < lo ? lo - value : value > hi ? value - hi : 0.0;
                const double reach = std::max(std::fabs(value - lo), std::fabs(value - hi));
                nearDistance += gap * gap;
                farDistance += reach * reach;
            }
            nearest[aci] = nearDistance;
            coveringDistance = std::min(coveringDistance, farDistance);
        }
        for (int aci = kFirstAci; aci <= kLastAci; ++aci) {
            // The entry that set coveringDistance passes this test itself, so no list is empty and
            // the search can read its first element.
            if (nearest[aci] <= coveringDistance + kRoundingSlack)
                entries_.push_back(static_cast<std::uint8_t>(aci));
        }
        starts_.push_back(static_cast<std::uint32_t>(entries_.size()));
    }
}

}  // namespace AciFilter
