/*
 * Appends quoted JSON strings and "#RRGGBB" colours to a text that is being built up.
 * AppendJsonString sorts the input by byte: Utf8SequenceLength measures and checks multi-byte
 * characters, AppendEscaped handles quotes, backslashes and control characters, and runs of plain
 * ASCII are copied whole.
 */
#include "scene/JsonText.h"

#include <cstdio>

namespace scene {
namespace {

bool IsContinuation(unsigned char byte) { return (byte & 0xC0u) == 0x80u; }

// Length of the UTF-8 sequence at text[i], 0 when it is not one a JSON reader accepts
// (overlong forms, surrogates and values past U+10FFFF are not).
std::size_t Utf8SequenceLength(std::string_view text, std::size_t i) {
    // Past the end this yields 0, which is no continuation byte, so a sequence cut off by the end
    // of the text fails the checks below.
    const auto byte = [&](std::size_t k) {
        return i + k < text.size() ? static_cast<unsigned char>(text[i + k]) : 0u;
    };
    const unsigned lead = byte(0);
    // The range allowed for the second byte, narrowed below for four lead bytes. For example ED A0
    // 80 would decode to the surrogate U+D800; lead ED lowers high to 9F, so A0 is refused.
    unsigned low = 0x80, high = 0xBF;
    std::size_t length = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    if (byte(1) < low || byte(1) > high) return 0;
    for (std::size_t k = 2; k < length; ++k) {
        if (!IsContinuation(static_cast<unsigned char>(byte(k)))) return 0;
    }
    return length;
}

void AppendEscaped(std::string& out, unsigned char c) {
    switch (c) {
        case '"': out += "\\\""; return;
        case '\\': out += "\\\\"; return;
        case '\b': out += "\\b"; return;
        case '\f': out += "\\f"; return;
        case '\n': out += "\\n"; return;
        case '\r': out += "\\r"; return;
        case '\t': out += "\\t"; return;
        default: break;
    }
    char code[8];
    std::snprintf(code, sizeof code, "\\u%04x", static_cast<unsigned>(c));
    out += code;
}

}  // namespace

bool AppendJsonString(std::string& out, std::string_view text) {
    out += '"';
    std::size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x80) {
            const std::size_t length = Utf8SequenceLength(text, i);
            // What was appended so far, the opening quote included, stays in out.
            if (length == 0) return false;
            out.append(text, i, length);
            i += length;
        } else if (c < 0x20 || c == '"' || c == '\\') {
            AppendEscaped(out, c);
            ++i;
        } else {
            // Extends the run up to the first byte that one of the branches above must handle, so
            // the stop test has to match their conditions.
            std::size_t end = i + 1;
            while (end < text.size()) {
                const auto next = static_cast<unsigned char>(text[end]);
                if (next >= 0x80 || next < 0x20 || next == '"' || next == '\\') break;
                ++end;
            }
            out.append(text, i, end - i);
            i = end;
        }
    }
    out += '"';
    return true;
}

void AppendColourString(std::string& out, PackedColor colour, bool lowerCase) {
    const char* const digits = lowerCase ? "0123456789abcdef" : "0123456789ABCDEF";
    const unsigned channels[3] = {RedOf(colour), GreenOf(colour), BlueOf(colour)};
    out += "\"#";
    for (unsigned channel : channels) {
        // The high four bits come first: 0x1A gives 1, then A. A channel must not exceed 255, or
        // this index leaves the 16 digits.
        out += digits[channel >> 4];
        out += digits[channel & 0xFu];
    }
    out += '"';
}

}  // namespace scene
