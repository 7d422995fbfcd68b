#include "tabletools/ColourText.h"

#include <cstdint>

#include "text/Hex.h"

namespace tabletools {

namespace {

// `match` parses millions of lines: one pass over the text, each byte looked at once,
// the answer a plain number.

constexpr bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

constexpr bool IsDigit(char c) { return c >= '0' && c <= '9'; }

const char* SkipBlanks(const char* at, const char* end) {
    while (at != end && IsBlank(*at)) ++at;
    return at;
}

// "#RRGGBB" from at, then nothing but blanks.
std::uint32_t ParseHex(const char* at, const char* end) {
    constexpr int kLength = 7;
    PackedColor colour = 0;
    if (end - at < kLength || !text::ParseHexColour({at, kLength}, colour)) return kNotAColour;
    return SkipBlanks(at + kLength, end) == end ? colour : kNotAColour;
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
    if (at != end && *at == '#') return ParseHex(at, end);
    return ParseTriple(at, end);
}

std::optional<PackedColor> ParseColour(std::string_view text) {
    const std::uint32_t colour = ParseColourValue(text);
    if (colour == kNotAColour) return std::nullopt;
    return colour;
}

}  // namespace tabletools
