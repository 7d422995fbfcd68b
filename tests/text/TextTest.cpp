/*
 * Holds the text helpers for hex colours, hex numbers, UTF-8, Windows-1252 and JSON numbers to
 * exact results. Tables of inputs set accepted forms beside near misses, and the colour and UTF-8
 * tests also send values through writer and reader, so that both must agree on the form. The tests
 * share no state and can run in any order.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

#include "text/CodePages.h"
#include "text/Hex.h"
#include "text/JsonText.h"
#include "text/Utf8.h"

namespace {

TEST(Hex, ColoursReadExactlySevenCharactersAndTellsTheirCase) {
    // The first digit pair lands in the lowest byte, so #0a0B0c gives 0x0C0B0A. #Fc0000 mixes
    // cases and #000000 has no letter, so neither counts as lower case. The literal with the zero
    // byte is split so that \0 does not take in the next 0 as an octal digit.
    const struct {
        std::string_view text;
        std::optional<PackedColor> colour;
        bool lowerCase;
    } cases[] = {
        {"#FC0000", 0x0000FC, false}, {"#fc0000", 0x0000FC, true}, {"#Fc0000", 0x0000FC, false},
        {"#000000", 0, false},        {"#0a0B0c", 0x0C0B0A, false}, {"#FC000", std::nullopt, false},
        {"#FC00000", std::nullopt, false}, {"FC00000", std::nullopt, false}, {"#GG0000", std::nullopt, false},
        {" #FC0000", std::nullopt, false}, {std::string_view("#FC00\0" "0", 7), std::nullopt, false},
    };
    for (const auto& c : cases) {
        PackedColor colour = 0x123456;
        // Starts as the opposite of the expected value, so a flag left unwritten fails the check.
        bool lowerCase = !c.lowerCase;
        EXPECT_EQ(text::ParseHexColour(c.text, colour, &lowerCase), c.colour.has_value()) << c.text;
        if (!c.colour) {
            EXPECT_EQ(colour, 0x123456u) << c.text << ": a text that is no colour leaves the colour";
            continue;
        }
        EXPECT_EQ(colour, *c.colour) << c.text;
        EXPECT_EQ(lowerCase, c.lowerCase) << c.text;
    }
}

TEST(Hex, ColoursWriteWhatTheyRead) {
    for (const PackedColor colour : {0x000000u, 0x030201u, 0xFFFFFFu, 0x0000FCu}) {
        for (const bool lowerCase : {false, true}) {
            std::string text;
            text::AppendHexColour(text, colour, lowerCase);
            PackedColor back = 0;
            bool backLower = false;
            ASSERT_TRUE(text::ParseHexColour(text, back, &backLower)) << text;
            EXPECT_EQ(back, colour) << text;
            // #000000 and #010203 hold no letter, so even when written in lower case they read
            // back as not lower.
            EXPECT_EQ(backLower, lowerCase && text.find_first_of("abcdef") != std::string::npos) << text;
        }
    }
    EXPECT_EQ(text::HexColour(0x030201), "#010203");
    std::string json;
    text::AppendColourString(json, 0xFCu, true);
    EXPECT_EQ(json, "\"#fc0000\"");
}

TEST(Hex, NumbersOfDigitsInEitherCase) {
    const std::pair<std::string_view, long> cases[] = {
        {"20AC", 0x20AC}, {"20ac", 0x20AC}, {"0000", 0}, {"FFFF", 0xFFFF}, {"", 0},
        {"20AG", -1},     {"+1", -1},       {"-1", -1},  {" 1", -1},      {std::string_view("1\0", 2), -1},
    };
    for (const auto& [digits, value] : cases) EXPECT_EQ(text::HexNumber(digits), value) << digits;
}

TEST(Utf8, TellsWellFormedTextAndItsCodePoints) {
    // The refused texts are a Latin-1 byte, an overlong zero, the surrogate U+D800, U+110000 just
    // past the last code point, a sequence cut after two of its three bytes, and a continuation
    // byte alone.
    const struct {
        std::string_view text;
        bool utf8;
    } cases[] = {
        {"", true},          {"Brick", true},        {"B\xC3\xA9ton", true},   {"\xE2\x82\xAC", true},
        {"\xF0\x9F\x8F\xA0", true}, {"B\xE9ton", false}, {"\xC0\x80", false},      {"\xED\xA0\x80", false},
        {"\xF4\x90\x80\x80", false}, {"\xE2\x82", false}, {"\x80", false},
    };
    for (const auto& c : cases) EXPECT_EQ(text::IsUtf8(c.text), c.utf8) << c.text;

    const std::string_view mixed = "A\xC3\xA9\xE2\x82\xAC\xF0\x9F\x8F\xA0";
    std::u32string points;
    for (std::size_t at = 0; at < mixed.size();) {
        const std::size_t length = text::Utf8SequenceLength(mixed, at);
        // A length of 0 would keep the loop in place for ever. The lengths here are 1, 2, 3 and 4,
        // so the position goes 0, 1, 3, 6 and ends at 10.
        ASSERT_GT(length, 0u);
        points += text::CodePointAt(mixed, at, length);
        at += length;
    }
    EXPECT_EQ(points, (std::u32string{U'A', U'\u00E9', U'\u20AC', U'\U0001F3E0'}));
    std::string again;
    for (const char32_t point : points) text::AppendUtf8(again, point);
    EXPECT_EQ(again, mixed);
}

TEST(CodePages, Windows1252ReadsAsTheSystemReadsIt) {
    // The euro and the quotes of 0x80 to 0x9F, Latin-1 above them; the five bytes the code
    // page leaves undefined become the control characters of their own number.
    EXPECT_EQ(text::FromWindows1252("B\xE9ton \x80 \x93x\x94"), "B\xC3\xA9ton \xE2\x82\xAC \xE2\x80\x9Cx\xE2\x80\x9D");
    EXPECT_EQ(text::FromWindows1252("\x81\x8D\x8F\x90\x9D"), "\xC2\x81\xC2\x8D\xC2\x8F\xC2\x90\xC2\x9D");
    EXPECT_EQ(text::FromWindows1252("plain"), "plain");
    // The table begins at byte 0x80 and holds 0 for an undefined byte, yet the conversion above
    // gives U+0081, so that 0 must not reach the output.
    EXPECT_EQ(text::kCodePage1252[0x81 - 0x80], 0u);
}

TEST(JsonText, NumbersAreTheShortestThatReadBack) {
    // Seventeen digits would read back too, but they would show 0.1 as 0.10000000000000001.
    const std::pair<double, const char*> cases[] = {{0.0, "0"}, {1.0, "1"}, {0.1, "0.1"}, {-2.5, "-2.5"},
                                                    {1e300, "1e+300"}, {1.0 / 3.0, "0.3333333333333333"}};
    for (const auto& [value, expected] : cases) {
        std::string text;
        text::AppendJsonNumber(text, value);
        EXPECT_EQ(text, expected);
    }
}

}  // namespace
