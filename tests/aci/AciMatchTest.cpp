// MatchAci in all four combinations of strict matching and palette.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>

#include "aci/AciFilter.h"

namespace {

constexpr PackedColor kTopByte = 0x01000000u;

struct MatchCase {
    const char* name;
    PackedColor color;
    int strictFiltered;
    int strictPlain;
    int looseFiltered;
    int loosePlain;
};

std::ostream& operator<<(std::ostream& out, const MatchCase& match) { return out << match.name; }

const MatchCase kCases[] = {
    // Greys search only 250 to 255: 84 (plain) or 132 (filtered) is nearest to black.
    {"Black", PackColor(0, 0, 0), 0, 0, 250, 250},
    {"WhiteMatchesExactlyFirst", PackColor(255, 255, 255), 255, 255, 255, 255},
    {"NearWhiteGreyReportedAs7", PackColor(254, 254, 254), 0, 0, 7, 7},
    {"NearWhiteColourReportedAs7", PackColor(255, 255, 254), 0, 0, 7, 7},
    {"PlainAci1", PackColor(250, 0, 0), 0, 1, 1, 1},
    {"FilteredAci1", PackColor(252, 0, 0), 1, 0, 1, 1},
    {"PlainAci8", PackColor(135, 135, 135), 0, 8, 250, 8},
    {"FilteredAci8", PackColor(175, 175, 175), 8, 0, 8, 253},
    {"GreyBetweenRampSteps", PackColor(136, 136, 136), 0, 0, 250, 252},
    {"NearBlackColour", PackColor(1, 2, 3), 0, 0, 178, 178},
    {"Orange", PackColor(200, 100, 50), 0, 0, 22, 23},
    // Equally near two entries: the single-precision fractions and differences decide,
    // sometimes for the earlier entry, sometimes for the later.
    {"PlainTieBetween252And253", PackColor(169, 169, 169), 0, 0, 251, 253},
    {"FilteredTieBetween250And251", PackColor(147, 147, 147), 0, 0, 251, 252},
    {"PlainTieBetween250And251", PackColor(101, 101, 101), 0, 0, 250, 250},
    {"FilteredTieBetween252And253", PackColor(200, 200, 200), 0, 0, 252, 253},
    {"PlainTieBetween28And88", PackColor(5, 5, 0), 0, 0, 98, 88},
    {"FilteredTieBetween18And98", PackColor(4, 4, 0), 0, 0, 98, 98},
    // A set top byte defeats the exact lookup; the search looks at the colour bytes only.
    {"TopByteWhite", kTopByte | PackColor(255, 255, 255), 0, 0, 7, 7},
    {"TopBytePlainAci1", 0xFF000000u | PackColor(250, 0, 0), 0, 0, 1, 1},
    {"TopByteFilteredAci1", 0x80000000u | PackColor(252, 0, 0), 0, 0, 1, 1},
    {"TopByteBlack", kTopByte | PackColor(0, 0, 0), 0, 0, 250, 250},
};

class AciMatch : public ::testing::TestWithParam<MatchCase> {};

TEST_P(AciMatch, FourModes) {
    const MatchCase& match = GetParam();
    EXPECT_EQ(AciFilter::MatchAci(match.color, true, true), match.strictFiltered) << "strict, filtered";
    EXPECT_EQ(AciFilter::MatchAci(match.color, true, false), match.strictPlain) << "strict, plain";
    EXPECT_EQ(AciFilter::MatchAci(match.color, false, true), match.looseFiltered) << "loose, filtered";
    EXPECT_EQ(AciFilter::MatchAci(match.color, false, false), match.loosePlain) << "loose, plain";
}

INSTANTIATE_TEST_SUITE_P(Cases, AciMatch, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<MatchCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
