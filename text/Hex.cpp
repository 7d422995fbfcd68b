/*
 * Reads hex digits into numbers and packed colours, and writes colours back as text. Both readers
 * use one 256-entry table built at compile time: the low four bits of an entry are the digit's
 * value and the bits above tell its kind, so one lookup both checks and converts a byte.
 */
#include "text/Hex.h"

namespace text {
namespace {

// A byte's value as a hex digit, with the kind of digit it is.
constexpr unsigned kUpperHex = 0x10, kLowerHex = 0x20, kNotHex = 0x40;
struct HexDigits {
    unsigned char of[256];
};
constexpr HexDigits MakeHexDigits() {
    HexDigits digits{};
    for (int c = 0; c < 256; ++c) {
        unsigned value = kNotHex;
        // '7' gives plain 7, with no letter flag, while 'b' gives 11 | 0x20 = 0x2B.
        if (c >= '0' && c <= '9') value = static_cast<unsigned>(c - '0');
        if (c >= 'A' && c <= 'F') value = static_cast<unsigned>(c - 'A' + 10) | kUpperHex;
        if (c >= 'a' && c <= 'f') value = static_cast<unsigned>(c - 'a' + 10) | kLowerHex;
        digits.of[c] = static_cast<unsigned char>(value);
    }
    return digits;
}
constexpr HexDigits kHexDigitTable = MakeHexDigits();
constexpr const unsigned char* kHexDigits = kHexDigitTable.of;

}  // namespace

// "20AC" runs through 2, 32 and 522 to 8364. Empty input gives 0, not -1. The limit of seven
// digits keeps the value within a 32-bit long.
long HexNumber(std::string_view digits) {
    long value = 0;
    for (const char c : digits) {
        const unsigned digit = kHexDigits[static_cast<unsigned char>(c)];
        if (digit & kNotHex) return -1;
        value = value * 16 + static_cast<long>(digit & 0xFu);
    }
    return value;
}

bool ParseHexColour(std::string_view text, PackedColor& colour, bool* lowerCase) {
    if (text.size() != 7 || text[0] != '#') return false;
    // Without a branch per digit: the digits of colours follow no pattern a guess could.
    unsigned classes = 0;
    int channels[3] = {0, 0, 0};
    for (std::size_t i = 1; i < text.size(); ++i) {
        const unsigned digit = kHexDigits[static_cast<unsigned char>(text[i])];
        // Gathers the flags of all six digits, so one test after the loop finds any bad one before
        // colour is written.
        classes |= digit;
        int& channel = channels[(i - 1) / 2];
        channel = channel * 16 + static_cast<int>(digit & 0xFu);
    }
    if (classes & kNotHex) return false;
    colour = PackColor(channels[0], channels[1], channels[2]);
    // "#12ab34" gives true; "#112233", which has no letters, and "#aB0000" give false.
    if (lowerCase) *lowerCase = (classes & kLowerHex) && !(classes & kUpperHex);
    return true;
}

void AppendHexColour(std::string& out, PackedColor colour, bool lowerCase) {
    const char* const digits = lowerCase ? "0123456789abcdef" : "0123456789ABCDEF";
    const unsigned channels[3] = {RedOf(colour), GreenOf(colour), BlueOf(colour)};
    out += '#';
    for (unsigned channel : channels) {
        out += digits[channel >> 4];
        out += digits[channel & 0xFu];
    }
}

std::string HexColour(PackedColor colour) {
    std::string text;
    AppendHexColour(text, colour);
    return text;
}

}  // namespace text
