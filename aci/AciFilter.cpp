// Exact and nearest-colour lookup of a wire colour in the ACI palette.
#include "aci/AciFilter.h"

#include <array>
#include <cassert>
#include <cfloat>
#include <cmath>

#include "aci/AciPalette.h"
#include "aci/PaletteIndex.h"
#include "host/Color.h"

namespace AciFilter {
namespace {

constexpr int kWhite = 255;
// The nearest search never answers 255; white found that way is reported as ACI 7.
constexpr int kNearestWhite = 7;

constexpr double kFilterExponent = 0.5882352941176471;  // 1 / 1.7
constexpr float kByteFraction = 0.003921569f;           // 1 / 255
// Above any squared distance within the unit colour cube.
constexpr float kNoDistance = 1000.0f;
// Neighbouring channel values are 1/255 apart, so only an exact match comes below this.
constexpr double kExactDistance = 1e-6;

bool derived = false;

// Indexed by filtered (1) or plain (0).
ExactIndex exactIndex[2];
NearestCells nearestCells[2];

// A grey is only compared with the grey ramp.
constexpr std::uint8_t kGreyRamp[] = {250, 251, 252, 253, 254, 255};

// Ties between equally near entries are settled by single-precision rounding. Where
// the compiler keeps floats in wider registers (x87), each such value is forced
// through memory so that ties come out as on every other target.
#if defined(FLT_EVAL_METHOD) && FLT_EVAL_METHOD != 0
using SingleFloat = volatile float;
#else
using SingleFloat = float;
#endif

struct Fractions {
    float red;
    float green;
    float blue;
};

[[maybe_unused]] constexpr bool IsPaletteIndex(int aci) { return aci >= 0 && aci < kPaletteSize; }

int FilterChannel(int channel) {
    return static_cast<int>(255.5 * std::pow(channel * (1.0 / 255), kFilterExponent));
}

// Channel value times 1/255 in single precision, rounded once when compiling.
constexpr std::array<float, 256> MakeChannelFractions() {
    std::array<float, 256> fractions{};
    for (int channel = 0; channel < 256; ++channel) {
        fractions[channel] = static_cast<float>(channel) * kByteFraction;
    }
    return fractions;
}

constexpr std::array<float, 256> kChannelFraction = MakeChannelFractions();

inline Fractions ToFractions(std::int32_t red, std::int32_t green, std::int32_t blue) {
    return {kChannelFraction[red], kChannelFraction[green], kChannelFraction[blue]};
}

// The readers run for every entry of every nearest search, so they check nothing but
// the index; the search has made sure on entry that what they read is in place.
inline Fractions PlainFractions(int aci) {
    assert(IsPaletteIndex(aci));
    const PaletteEntry& entry = AciPalette[aci];
    return ToFractions(entry.red, entry.green, entry.blue);
}

inline Fractions FilteredFractions(int aci) {
    assert(IsPaletteIndex(aci));
    const PaletteEntry& entry = AciPalette[aci];
    return ToFractions(entry.filteredRed, entry.filteredGreen, entry.filteredBlue);
}

// Differences in single precision, their squares summed in double, the best distance
// kept in single precision. Which of two equally near entries wins depends on this
// rounding, so it stays as it is.
template <Fractions (*ReadFractions)(int)>
int NearestAmong(const Color& color, const std::uint8_t* first, const std::uint8_t* last) {
    const SingleFloat targetRed = color.r;
    const SingleFloat targetGreen = color.g;
    const SingleFloat targetBlue = color.b;
    SingleFloat best = kNoDistance;
    int bestIndex = *first;
    for (const std::uint8_t* aci = first; aci != last; ++aci) {
        const Fractions candidate = ReadFractions(*aci);
        const SingleFloat red = candidate.red - targetRed;
        const SingleFloat green = candidate.green - targetGreen;
        const SingleFloat blue = candidate.blue - targetBlue;
        const double distance = static_cast<double>(blue) * blue +
                                static_cast<double>(green) * green +
                                static_cast<double>(red) * red;
        if (distance < best) {
            best = static_cast<float>(distance);
            bestIndex = *aci;
            if (distance < kExactDistance) break;
        }
    }
    return bestIndex;
}

PaletteChannels ChannelsOf(bool filtered) {
    PaletteChannels channels{};
    for (int aci = 0; aci < kPaletteSize; ++aci) {
        const PaletteEntry& e = AciPalette[aci];
        if (filtered) {
            channels.rgb[aci] = {e.filteredRed, e.filteredGreen, e.filteredBlue};
        } else {
            channels.rgb[aci] = {e.red, e.green, e.blue};
        }
    }
    return channels;
}

void BuildIndexes() {
    for (const bool filtered : {false, true}) {
        const PaletteChannels channels = ChannelsOf(filtered);
        exactIndex[filtered].Build(channels);
        nearestCells[filtered].Build(channels);
    }
}

}  // namespace

void EnsureDerived() {
    if (derived) return;
    derived = true;
    for (PaletteEntry& entry : AciPalette) {
        entry.packed = static_cast<std::int32_t>(PackColor(entry.red, entry.green, entry.blue));
        entry.filteredRed = FilterChannel(entry.red);
        entry.filteredGreen = FilterChannel(entry.green);
        entry.filteredBlue = FilterChannel(entry.blue);
        entry.filteredPacked = static_cast<std::int32_t>(
            PackColor(entry.filteredRed, entry.filteredGreen, entry.filteredBlue));
    }
    BuildIndexes();
}

const PaletteEntry& Entry(int aci) {
    assert(IsPaletteIndex(aci));
    EnsureDerived();
    return AciPalette[aci];
}

int FindExact(PackedColor color, bool filtered) {
    EnsureDerived();
    return exactIndex[filtered].Find(color);
}

int FindNearest(PackedColor color, bool filtered) {
    EnsureDerived();
    const Color target(color);
    // Greys are matched among the grey ramp only, never with ACI 7, 8 or 9.
    const bool grey = target.r == target.g && target.g == target.b;
    const std::uint8_t* first = grey ? std::begin(kGreyRamp) : nearestCells[filtered].begin(color);
    const std::uint8_t* last = grey ? std::end(kGreyRamp) : nearestCells[filtered].end(color);
    const int nearest = filtered ? NearestAmong<FilteredFractions>(target, first, last)
                                 : NearestAmong<PlainFractions>(target, first, last);
    return nearest == kWhite ? kNearestWhite : nearest;
}

int MatchAci(PackedColor color, bool strict, bool filtered) {
    const int exact = FindExact(color, filtered);
    if (exact != kNoAci || strict) return exact;
    return FindNearest(color, filtered);
}

}  // namespace AciFilter
