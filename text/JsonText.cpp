/*
 * Appends JSON strings, colours and numbers to the caller's buffer. Text stays UTF-8: whole
 * sequences beyond ASCII are checked and copied, and only control characters, quotes and
 * backslashes are escaped. A malformed sequence stops the string at once, leaving its opening
 * quote and the text before it in the buffer.
 */
#include "text/JsonText.h"

#include <charconv>
#include <cstdio>

#include "text/Hex.h"
#include "text/Utf8.h"

namespace text {
namespace {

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
            if (length == 0) return false;
            out.append(text, i, length);
            i += length;
        } else if (c < 0x20 || c == '"' || c == '\\') {
            AppendEscaped(out, c);
            ++i;
        } else {
            // Takes the longest run that needs no escape, so that ordinary text costs one append
            // rather than one per character.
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
    out += '"';
    AppendHexColour(out, colour, lowerCase);
    out += '"';
}

void AppendJsonNumber(std::string& out, double value) {
    char digits[32];
    // to_chars writes no terminator, so the returned end pointer bounds the append. The shortest
    // form of a double takes at most 24 characters.
    out.append(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
}

}  // namespace text
