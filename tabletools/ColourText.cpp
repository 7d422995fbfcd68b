#include "tabletools/ColourText.h"

#include <array>
#include <cstdint>
#include <cstdio>

namespace tabletools {

namespace {

// `match` parses millions of lines: one pass over the text, each byte looked at once,
// the answer a plain number.

constexpr bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

constexpr bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A hex digit's value, or kNoHexDigit (a bit above every value).
constexpr std::uint8_t kNoHexDigit = 0x10;

constexpr std::array<std::uint8_t, 256> MakeHexValues() {
    std::array<std::uint8_t, 256> values{};
    for (auto& value : values) value = kNoHexDigit;
    for (int c = '0'; c <= '9'; ++c) values[c] = static_cast<std::uint8_t>(c - '0');
    for (int c = 'A'; c <= 'F'; ++c) values[c] = static_cast<std::uint8_t>(c - 'A' + 10);
    for (int c = 'a'; c <= 'f'; ++c) values[c] = static_cast<std::uint8_t>(c - 'a' + 10);
    return values;
}

constexpr std::array<std::uint8_t, 256> kHexValue = MakeHexValues();

const char* SkipBlanks(const char* at, const char* end) {
    while (at != end && IsBlank(*at)) ++at;
    return at;
}

// Two hex digits, or -1.
int HexByte(const char* at) {
    const unsigned high = kHexValue[static_cast<unsigned char>(at[0])];
    const unsigned low = kHexValue[static_cast<unsigned char>(at[1])];
    return ((high | low) & kNoHexDigit) != 0 ? -1 : static_cast<int>(high * 16 + low);
}

// Six hex digits from at, then nothing but blanks.
std::uint32_t ParseHex(const char* at, const char* end) {
    constexpr int kDigits = 6;
    if (end - at < kDigits) return kNotAColour;
    const int red = HexByte(at);
    const int green = HexByte(at + 2);
    const int blue = HexByte(at + 4);
    if ((red | green | blue) < 0 || SkipBlanks(at + kDigits, end) != end) return kNotAColour;
    return PackColor(red, green, blue);
}

// A decimal channel 0 to 255 between blanks: digits only, no sign. The position after
// its trailing blanks, or null.
const char* ParseChannel(const char* at, const char* end, int& value) {
    constexpr int kMax = 255;
    at = SkipBlanks(at, end);
    const char* const digits = at;
    int number = 0;
    for (; at != end && IsDigit(*at); ++at) {
        number = number * 10 + (*at - '0');
        if (number > kMax) return nullptr;
    }
    if (at == digits) return nullptr;
    value = number;
    return SkipBlanks(at, end);
}

std::uint32_t ParseTriple(const char* at, const char* end) {
    int channels[3] = {};
    for (int c = 0; c < 3; ++c) {
        at = ParseChannel(at, end, channels[c]);
        if (!at) return kNotAColour;
        if (c == 2) break;
        if (at == end || *at != ',') return kNotAColour;
        ++at;
    }
    if (at != end) return kNotAColour;
    return PackColor(channels[0], channels[1], channels[2]);
}

}  // namespace

std::uint32_t ParseColourValue(std::string_view text) {
    const char* const end = text.data() + text.size();
    const char* const at = SkipBlanks(text.data(), end);
    if (at != end && *at == '#') return ParseHex(at + 1, end);
    return ParseTriple(at, end);
}

std::optional<PackedColor> ParseColour(std::string_view text) {
    const std::uint32_t colour = ParseColourValue(text);
    if (colour == kNotAColour) return std::nullopt;
    return colour;
}

std::string FormatColour(PackedColor colour) {
    char text[8];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", colour & 0xFFu, (colour >> 8) & 0xFFu,
                  (colour >> 16) & 0xFFu);
    return text;
}

}  // namespace tabletools
