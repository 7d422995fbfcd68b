#pragma once
// Indexes over one variant of the palette (plain or filtered) that spare the lookups
// their scans of 255 entries. Both are built once, with the derived fields, and give
// exactly the answers of the scans.
#include <array>
#include <cstdint>
#include <vector>

#include "host/HostTypes.h"

namespace AciFilter {

// Channels of the entries 1 to 255 of one variant.
struct PaletteChannels {
    std::array<std::array<int, 3>, 256> rgb;
};

// Packed colour to the lowest ACI number that has it.
class ExactIndex {
public:
    void Build(const PaletteChannels& palette);
    // 0 when no entry has the colour.
    int Find(PackedColor color) const;

private:
    static constexpr unsigned kSlotBits = 10;
    static unsigned SlotOf(PackedColor color) { return (color * 0x9E3779B1u) >> (32 - kSlotBits); }

    // ACI number 0 is no palette colour's: a slot holding it is free.
    static constexpr std::uint8_t kEmptySlot = 0;
    struct Slot {
        PackedColor color = 0;
        std::uint8_t aci = kEmptySlot;
    };
    std::array<Slot, 1u << kSlotBits> slots_{};
};

// For each cell of the colour cube (16 steps of 16 values a channel), the entries that
// can be nearest to some colour in it, in ascending order. The others are farther from
// every colour of the cell than one of these is from all of it, so a scan of the list
// meets the same best entries in the same order as a scan of the whole palette.
class NearestCells {
public:
    void Build(const PaletteChannels& palette);
    // The candidates of the cell holding the lower three bytes of color.
    const std::uint8_t* begin(PackedColor color) const { return &entries_[starts_[CellOf(color)]]; }
    const std::uint8_t* end(PackedColor color) const {
        return &entries_[0] + starts_[CellOf(color) + 1];
    }

private:
    static constexpr int kCellBits = 4;
    static constexpr int kCells = 1 << (3 * kCellBits);
    static int CellOf(PackedColor color);

    std::vector<std::uint32_t> starts_;
    std::vector<std::uint8_t> entries_;
};

}  // namespace AciFilter
