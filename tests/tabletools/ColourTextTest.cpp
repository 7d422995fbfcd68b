#include "tabletools/ColourText.h"

#include <gtest/gtest.h>

namespace tabletools {
namespace {

TEST(ParseColour, ReadsHexAndTriplesAndRefusesTheRest) {
    const struct {
        const char* text;
        std::optional<PackedColor> expected;
    } cases[] = {
        {"#FC0000", 0x0000FC},     {"#fc0000", 0x0000FC},   {"#000000", 0},
        {" #0000FC\r", 0xFC0000},  {"252,0,0", 0x0000FC},   {"1, 2, 3", 0x030201},
        {"255,255,255", 0xFFFFFF}, {"#FC000", std::nullopt}, {"#FC00000", std::nullopt},
        {"#GG0000", std::nullopt}, {"256,0,0", std::nullopt}, {"-1,0,0", std::nullopt},
        {"1,2", std::nullopt},     {"1,2,3,4", std::nullopt}, {"", std::nullopt},
        {"red", std::nullopt},     {"1,,3", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(ParseColour(c.text), c.expected) << c.text;
}

TEST(FormatColour, WritesUpperCaseHex) { EXPECT_EQ(FormatColour(0x030201), "#010203"); }

}  // namespace
}  // namespace tabletools
