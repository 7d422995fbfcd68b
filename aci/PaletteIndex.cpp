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

int NearestCells::CellOf(PackedColor color) {
    constexpr int kShift = 8 - kCellBits;
    const int red = static_cast<int>(RedOf(color)) >> kShift;
    const int green = static_cast<int>(GreenOf(color)) >> kShift;
    const int blue = static_cast<int>(BlueOf(color)) >> kShift;
    return red | green << kCellBits | blue << (2 * kCellBits);
}

namespace {

// The entries of parents that can be nearest to some colour in the box at low of span:
// an entry farther from every colour of the box than another is from all of it (with
// room for the search's rounding) never is. An entry left out of a box is left out of
// each part of it, so a box's candidates are found among those of the box it was cut
// from, in the same ascending order.
// The palette's channels as fractions, and a list of entries, as the build reads them
// over and over.
struct Fractions {
    double value[256][3];
};

struct EntryList {
    std::uint8_t aci[256];
    int size = 0;
};

EntryList CandidatesIn(const Fractions& palette, const int (&low)[3], int span,
                       const EntryList& parents) {
    double lo[3];
    double hi[3];
    for (int c = 0; c < 3; ++c) {
        lo[c] = low[c] / 255.0;
        hi[c] = (low[c] + span - 1) / 255.0;
    }
    double nearest[256];
    // The smallest distance within which some entry lies of every colour of the box.
    double coveringDistance = 1e9;
    for (int i = 0; i < parents.size; ++i) {
        const double* value = palette.value[parents.aci[i]];
        double nearDistance = 0.0;
        double farDistance = 0.0;
        for (int c = 0; c < 3; ++c) {
            // At most one of the two is above zero: the distance to the nearer face.
            const double gap = std::max(lo[c] - value[c], 0.0) + std::max(value[c] - hi[c], 0.0);
            const double reach = std::max(std::fabs(value[c] - lo[c]), std::fabs(value[c] - hi[c]));
            nearDistance += gap * gap;
            farDistance += reach * reach;
        }
        nearest[i] = nearDistance;
        coveringDistance = std::min(coveringDistance, farDistance);
    }
    EntryList candidates;
    for (int i = 0; i < parents.size; ++i) {
        if (nearest[i] <= coveringDistance + kRoundingSlack) candidates.aci[candidates.size++] = parents.aci[i];
    }
    return candidates;
}

// Cuts the cube in eight, each part in eight again, down to the cells: far fewer
// distances than every entry against every cell.
template <typename AtCell>
void Refine(const Fractions& palette, const int (&low)[3], int span, int cellSpan,
            const EntryList& parents, const AtCell& atCell) {
    const EntryList candidates = CandidatesIn(palette, low, span, parents);
    if (span == cellSpan) {
        atCell(low, candidates);
        return;
    }
    const int half = span / 2;
    for (int part = 0; part < 8; ++part) {
        const int inner[3] = {low[0] + (part & 1) * half, low[1] + (part >> 1 & 1) * half,
                              low[2] + (part >> 2 & 1) * half};
        Refine(palette, inner, half, cellSpan, candidates, atCell);
    }
}

}  // namespace

void NearestCells::Build(const PaletteChannels& palette) {
    Fractions fractions{};
    EntryList all;
    for (int aci = kFirstAci; aci <= kLastAci; ++aci) {
        for (int c = 0; c < 3; ++c) fractions.value[aci][c] = palette.rgb[aci][c] / 255.0;
        all.aci[all.size++] = static_cast<std::uint8_t>(aci);
    }
    // The cells are met out of order: their lists are gathered as they come, then put
    // in order of the cells.
    std::vector<std::uint8_t> met;
    std::vector<std::uint32_t> metStart(kCells);
    Refine(fractions, {0, 0, 0}, 256, 256 >> kCellBits, all,
           [&](const int (&low)[3], const EntryList& candidates) {
               metStart[CellOf(PackColor(low[0], low[1], low[2]))] = static_cast<std::uint32_t>(met.size());
               met.insert(met.end(), candidates.aci, candidates.aci + candidates.size);
               met.push_back(0);  // the list's end: 0 is no candidate
           });
    starts_.assign(1, 0);
    entries_.clear();
    for (const std::uint32_t start : metStart) {
        for (std::uint32_t i = start; met[i] != 0; ++i) entries_.push_back(met[i]);
        starts_.push_back(static_cast<std::uint32_t>(entries_.size()));
    }
}

}  // namespace AciFilter
