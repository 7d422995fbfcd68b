#include "tabletools/ColourText.h"

#include <gtest/gtest.h>

#include <string_view>

namespace tabletools {
namespace {

TEST(ParseColour, ReadsHexAndTriplesAndRefusesTheRest) {
    const struct {
        std::string_view text;
        std::optional<PackedColor> expected;
    } cases[] = {
        {"#FC0000", 0x0000FC},     {"#fc0000", 0x0000FC},   {"#000000", 0},
        {" #0000FC\r", 0xFC0000},  {"252,0,0", 0x0000FC},   {"1, 2, 3", 0x030201},
        {"255,255,255", 0xFFFFFF}, {"#FC000", std::nullopt}, {"#FC00000", std::nullopt},
        {"#GG0000", std::nullopt}, {"256,0,0", std::nullopt}, {"-1,0,0", std::nullopt},
        {"1,2", std::nullopt},     {"1,2,3,4", std::nullopt}, {"", std::nullopt},
        {"red", std::nullopt},     {"1,,3", std::nullopt},
        // Blanks stand only around the colour and its decimal channels.
        {"# F0000", std::nullopt}, {"#F C000", std::nullopt}, {"#FC0000 x", std::nullopt},
        {"\t1 ,\t2\r, 3 ", 0x030201}, {"1 2,3,4", std::nullopt},
        // Only digits: no sign, however small the number; leading zeros are digits.
        {"-0,0,0", std::nullopt},  {"#-0-0-0", std::nullopt}, {"+1,0,0", std::nullopt},
        {"007,0,0255", 0xFF0007},  {"1,2,3,", std::nullopt}, {std::string_view("1,2,3\0", 6), std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(ParseColour(c.text), c.expected) << c.text;
}

}  // namespace
}  // namespace tabletools
