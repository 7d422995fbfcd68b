#include "dxf/TextDecoding.h"

#include <algorithm>
#include <cctype>

#include "text/CodePages.h"
#include "text/Hex.h"
#include "text/Utf8.h"

namespace dxf {
namespace {

using text::AppendUtf8;

constexpr char32_t kReplacement = 0xFFFD;

struct NamedPage {
    const char* number;
    const std::uint16_t* table;
};

constexpr NamedPage kPages[] = {
    {"1250", text::kCodePage1250}, {"1251", text::kCodePage1251}, {"1252", text::kCodePage1252},
    {"1253", text::kCodePage1253}, {"1254", text::kCodePage1254}, {"1255", text::kCodePage1255},
    {"1256", text::kCodePage1256}, {"1257", text::kCodePage1257}, {"1258", text::kCodePage1258},
};

// "\U+XXXX" at the start of text: its code point, else none.
bool ReadEscape(std::string_view text, char32_t& point) {
    if (text.size() < 7 || text[1] != 'U' || text[2] != '+') return false;
    const long number = text::HexNumber(text.substr(3, 4));
    if (number < 0) return false;
    point = static_cast<char32_t>(number);
    return true;
}

char32_t Capital(char32_t c) {
    if (c >= 'a' && c <= 'z') return c - 0x20;
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 0x20;
    if (c >= 0x100 && c <= 0x17F && c != 0x131 && c != 0x138 && c != 0x149 && c != 0x17F) {
        // Capital and small letters alternate; from U+0139 to U+0148 and U+0179 on the capital comes first in odd places.
        const bool oddCapitals = (c >= 0x139 && c <= 0x148) || c >= 0x179;
        const bool small = oddCapitals ? (c % 2 == 0) : (c % 2 == 1);
        return small ? c - 1 : c;
    }
    if (c >= 0x3B1 && c <= 0x3C9 && c != 0x3C2) return c - 0x20;
    if (c >= 0x430 && c <= 0x44F) return c - 0x20;
    if (c >= 0x450 && c <= 0x45F) return c - 0x50;
    return c;
}

}  // namespace

TextEncoding TextEncoding::OfCodePage(std::string_view name) {
    std::string upper(name);
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    for (const NamedPage& page : kPages) {
        if (upper == std::string("ANSI_") + page.number) return {page.table};
    }
    return {text::kCodePage1252};
}

std::string CapitalName(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    while (!utf8.empty()) {
        const auto lead = static_cast<unsigned char>(utf8[0]);
        if (lead < 0x80) {
            out += static_cast<char>(lead >= 'a' && lead <= 'z' ? lead - 0x20 : lead);
            utf8.remove_prefix(1);
            continue;
        }
        const std::size_t length = text::Utf8SequenceLength(utf8, 0);
        if (length == 0) {
            out += utf8[0];
            utf8.remove_prefix(1);
            continue;
        }
        AppendUtf8(out, Capital(text::CodePointAt(utf8, 0, length)));
        utf8.remove_prefix(length);
    }
    return out;
}

std::string DecodeText(std::string_view raw, const TextEncoding& encoding) {
    const bool plain = std::all_of(raw.begin(), raw.end(), [](char c) {
        return static_cast<unsigned char>(c) < 0x80 && c != '\\';
    });
    if (plain) return std::string(raw);
    std::string out;
    out.reserve(raw.size());
    while (!raw.empty()) {
        const auto byte = static_cast<unsigned char>(raw[0]);
        char32_t point = 0;
        if (byte == '\\' && ReadEscape(raw, point)) {
            AppendUtf8(out, point);
            raw.remove_prefix(7);
        } else if (byte < 0x80) {
            out += raw[0];
            raw.remove_prefix(1);
        } else if (encoding.upperHalf != nullptr) {
            const char32_t mapped = encoding.upperHalf[byte - 0x80];
            AppendUtf8(out, mapped != 0 ? mapped : kReplacement);
            raw.remove_prefix(1);
        } else if (const std::size_t length = text::Utf8SequenceLength(raw, 0); length > 0) {
            out.append(raw.data(), length);
            raw.remove_prefix(length);
        } else {
            AppendUtf8(out, kReplacement);
            raw.remove_prefix(1);
        }
    }
    return out;
}

}  // namespace dxf
