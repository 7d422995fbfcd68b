// Whatever makes the nearest-colour search fast must answer exactly as the plain
// linear scan does, for every colour there is.
#include <gtest/gtest.h>

#include <cstdint>

#include "aci/AciFilter.h"
#include "host/Color.h"

namespace {

// The search as written down for the system, step by step, without any shortcut.
float Fraction(int channel) { return static_cast<float>(channel) * 0.003921569f; }

int LinearNearest(PackedColor color, bool filtered) {
    const Color fractions(color);
    const float red = fractions.r, green = fractions.g, blue = fractions.b;
    const int start = red == green && green == blue ? 250 : 1;
    float best = 1000.0f;
    int bestIndex = start;
    for (int i = start; i <= 255; ++i) {
        const AciFilter::PaletteEntry& entry = AciFilter::Entry(i);
        const float dr = Fraction(filtered ? entry.filteredRed : entry.red) - red;
        const float dg = Fraction(filtered ? entry.filteredGreen : entry.green) - green;
        const float db = Fraction(filtered ? entry.filteredBlue : entry.blue) - blue;
        const double d = static_cast<double>(db) * db + static_cast<double>(dg) * dg +
                         static_cast<double>(dr) * dr;
        if (d < best) {
            best = static_cast<float>(d);
            bestIndex = i;
            if (d < 1e-6) break;
        }
    }
    return bestIndex == 255 ? 7 : bestIndex;
}

// Sixteen slices of the colour cube, by the top four bits of blue, so that ctest can run
// them side by side. Under the sanitizers, which slow every call many times over, each
// slice is sampled with a prime stride that still meets every value of every channel.
constexpr PackedColor kSlices = 16;
constexpr PackedColor kSliceSize = (1u << 24) / kSlices;
#if defined(__SANITIZE_ADDRESS__)
constexpr PackedColor kStride = 13;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr PackedColor kStride = 13;
#else
constexpr PackedColor kStride = 1;
#endif
#else
constexpr PackedColor kStride = 1;
#endif

class NearestSearch : public ::testing::TestWithParam<PackedColor> {};

TEST_P(NearestSearch, AnswersAsTheLinearScanInBothPalettes) {
    const PackedColor first = GetParam() * kSliceSize;
    long mismatches = 0;
    for (PackedColor color = first; color < first + kSliceSize; color += kStride) {
        for (const bool filtered : {false, true}) {
            const int expected = LinearNearest(color, filtered);
            const int actual = AciFilter::FindNearest(color, filtered);
            if (actual != expected && ++mismatches <= 10) {
                ADD_FAILURE() << std::hex << "colour 0x" << color << (filtered ? " filtered" : " plain")
                              << std::dec << ": " << actual << ", the scan says " << expected;
            }
        }
    }
    EXPECT_EQ(mismatches, 0);
}

INSTANTIATE_TEST_SUITE_P(AllColours, NearestSearch, ::testing::Range<PackedColor>(0, kSlices));

}  // namespace
