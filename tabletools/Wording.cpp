#include "tabletools/Wording.h"

#include <cstdio>
#include <string_view>

#include "tabletools/Diagnostic.h"
#include "tabletools/TextEncoding.h"
#include "text/Utf8.h"

namespace tabletools {

namespace {

// Characters that print as nothing, or move the text around them: shown as bytes.
bool IsInvisible(char32_t c) {
    return (c >= 0x80 && c <= 0x9F) || c == 0xAD || (c >= 0x200B && c <= 0x200F) ||
           (c >= 0x2028 && c <= 0x202E) || (c >= 0x2060 && c <= 0x2064) || c == 0xFEFF;
}

void AppendEscaped(std::string& out, std::string_view bytes) {
    for (const char c : bytes) {
        char escape[5];
        std::snprintf(escape, sizeof escape, "\\x%02X", static_cast<unsigned char>(c));
        out += escape;
    }
}

// The UTF-8 character at text[at], shown as itself when it is visible.
std::size_t AppendMultibyte(std::string& out, std::string_view text, std::size_t at) {
    const std::size_t length = text::Utf8SequenceLength(text, at);
    if (length == 0) {
        AppendEscaped(out, text.substr(at, 1));
        return 1;
    }
    const std::string_view sequence = text.substr(at, length);
    if (IsInvisible(text::CodePointAt(text, at, length))) {
        AppendEscaped(out, sequence);
    } else {
        out += sequence;
    }
    return length;
}

}  // namespace

std::string Quoted(const std::string& text) {
    std::string out = "\"";
    for (std::size_t at = 0; at < text.size();) {
        const char c = text[at];
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x80) {
            at += AppendMultibyte(out, text, at);
            continue;
        }
        ++at;
        switch (c) {
            case '"': out += "\\\""; continue;
            case '\\': out += "\\\\"; continue;
            case '\t': out += "\\t"; continue;
            case '\r': out += "\\r"; continue;
            case '\n': out += "\\n"; continue;
            default: break;
        }
        if (IsPrintableByte(byte)) {
            out += c;
        } else {
            AppendEscaped(out, std::string_view(&c, 1));
        }
    }
    return out + "\"";
}

std::string CountOf(long long count, const char* singular, const char* plural) {
    return std::to_string(count) + " " + (count == 1 ? singular : plural);
}

}  // namespace tabletools
