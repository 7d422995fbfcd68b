#pragma once
// The system's ACI palette and the mapping of a wire colour to an ACI number.
#include <cstdint>

#include "host/HostTypes.h"

namespace AciFilter {

struct PaletteEntry {
    std::int32_t red;
    std::int32_t green;
    std::int32_t blue;
    std::int32_t packed;
    std::int32_t filteredRed;
    std::int32_t filteredGreen;
    std::int32_t filteredBlue;
    std::int32_t filteredPacked;
};

constexpr int kPaletteSize = 256;

// ACI number 0: what the matching answers when no colour of the palette matched.
constexpr int kNoAci = 0;

// Computes the packed and gamma-filtered fields of the palette, once per process.
void EnsureDerived();

// Entry aci of the palette, with its derived fields in place.
const PaletteEntry& Entry(int aci);

// Lowest ACI number 1 to 255 whose (filtered) packed colour equals color; 0 for none.
int FindExact(PackedColor color, bool filtered);

// The ACI number 1 to 254 nearest to color; 255 is reported as 7.
int FindNearest(PackedColor color, bool filtered);

// Exact lookup, then, unless strict, the nearest colour. 0 when nothing matched.
int MatchAci(PackedColor color, bool strict, bool filtered);

}  // namespace AciFilter
