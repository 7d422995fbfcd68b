/*
 * Turns the raw bytes of names into UTF-8, and UTF-8 names into capitals. NamedEncoding maps a
 * code page name either to a table for the upper 128 bytes or to a number for the system's
 * converter; a TextEncoding with neither means UTF-8. DecodeText takes the text from the front and
 * lets the first remaining byte choose the way: escape, ASCII, converted page, table or UTF-8.
 * Each way removes at least one byte, so the loop ends on damaged input too.
 */
#include "dxf/TextDecoding.h"

#include <algorithm>
#include <cctype>
#include <optional>

#include "text/CodePageConversion.h"
#include "text/CodePages.h"
#include "text/Hex.h"
#include "text/Utf8.h"

namespace dxf {
namespace {

using text::AppendUtf8;

// Written in place of bytes that stand for no character.
constexpr char32_t kReplacement = 0xFFFD;

// The number is text because NamedEncoding compares it as part of the whole name.
struct NamedPage {
    const char* number;
    const std::uint16_t* table;
};

constexpr NamedPage kPages[] = {
    {"1250", text::kCodePage1250}, {"1251", text::kCodePage1251}, {"1252", text::kCodePage1252},
    {"1253", text::kCodePage1253}, {"1254", text::kCodePage1254}, {"1255", text::kCodePage1255},
    {"1256", text::kCodePage1256}, {"1257", text::kCodePage1257}, {"1258", text::kCodePage1258},
};

// Thai, Japanese (Shift JIS), Simplified Chinese (GBK), Korean and Traditional Chinese
// (Big5), each with the bytes that start a character of two.
struct ConvertedPage {
    int number;
    unsigned char firstLead, lastLead;
    unsigned char gapFrom, gapTo;  // bytes inside the lead range that stand alone
};

// A zero firstLead marks a page without characters of two bytes, a zero gapFrom a page without a
// gap. For 932 the lead bytes are thus 0x81 to 0x9F and 0xE0 to 0xFC.
constexpr ConvertedPage kConvertedPages[] = {
    {874, 0, 0, 0, 0}, {932, 0x81, 0xFC, 0xA0, 0xDF}, {936, 0x81, 0xFE, 0, 0},
    {949, 0x81, 0xFE, 0, 0}, {950, 0x81, 0xFE, 0, 0},
};

const ConvertedPage* FindConvertedPage(int number) {
    for (const ConvertedPage& page : kConvertedPages) {
        if (page.number == number) return &page;
    }
    return nullptr;
}

bool IsLead(const ConvertedPage& page, unsigned char byte) {
    return byte >= page.firstLead && byte <= page.lastLead && page.firstLead != 0 &&
           !(byte >= page.gapFrom && byte <= page.gapTo && page.gapFrom != 0);
}

std::string Upper(std::string_view name) {
    std::string upper(name);
    // The characters pass as unsigned char because toupper is undefined for negative values other
    // than EOF.
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return upper;
}

// The number of "ANSI_932"; 0 for any other form.
int PageNumber(std::string_view name) {
    const std::string upper = Upper(name);
    // Six characters are the prefix and at least one digit.
    if (upper.size() < 6 || upper.compare(0, 5, "ANSI_") != 0) return 0;
    int number = 0;
    for (std::size_t i = 5; i < upper.size(); ++i) {
        // The limit is tested before the next digit is added, so number never passes 999999 and
        // cannot overflow, however long the name.
        if (upper[i] < '0' || upper[i] > '9' || number > 99999) return 0;
        number = number * 10 + (upper[i] - '0');
    }
    return number;
}

// "\U+XXXX" at the start of text: its code point, else none.
bool ReadEscape(std::string_view text, char32_t& point) {
    // The caller has already seen the backslash, so text[0] is not tested. "\U+00E9" is seven
    // bytes and gives 0xE9; point stays untouched on failure.
    if (text.size() < 7 || text[1] != 'U' || text[2] != '+') return false;
    const long number = text::HexNumber(text.substr(3, 4));
    if (number < 0) return false;
    point = static_cast<char32_t>(number);
    return true;
}

char32_t Capital(char32_t c) {
    if (c >= 'a' && c <= 'z') return c - 0x20;
    // 0xF7 is the division sign, in the middle of the small letters.
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 0x20;
    // The pairing below does not hold for these: 0x131 would become 0x130 and 0x149 would become
    // 0x148, neither of them its capital.
    if (c >= 0x100 && c <= 0x17F && c != 0x131 && c != 0x138 && c != 0x149 && c != 0x17F) {
        // Capital and small letters alternate; from U+0139 to U+0148 and U+0179 on the capital comes first in odd places.
        const bool oddCapitals = (c >= 0x139 && c <= 0x148) || c >= 0x179;
        // Where capitals are even, 0x101 becomes 0x100; where they are odd, 0x13A becomes 0x139.
        const bool small = oddCapitals ? (c % 2 == 0) : (c % 2 == 1);
        return small ? c - 1 : c;
    }
    // 0x3C2 is the final sigma; 0x20 below it there is no letter.
    if (c >= 0x3B1 && c <= 0x3C9 && c != 0x3C2) return c - 0x20;
    if (c >= 0x430 && c <= 0x44F) return c - 0x20;
    // These letters lie 0x50 above their capitals, not 0x20: 0x451 becomes 0x401.
    if (c >= 0x450 && c <= 0x45F) return c - 0x50;
    return c;
}


// An empty result lets OfCodePage fall back to 1252 while IsKnownCodePage can still report the
// name as unknown.
std::optional<TextEncoding> NamedEncoding(std::string_view name) {
    const std::string upper = Upper(name);
    for (const NamedPage& page : kPages) {
        if (upper == std::string("ANSI_") + page.number) return TextEncoding{page.table};
    }
    // PageNumber gives 0 for a malformed name, and no entry has that number.
    if (const ConvertedPage* page = FindConvertedPage(PageNumber(name))) return TextEncoding{nullptr, page->number};
    return std::nullopt;
}

// A run of bytes from 0x80 on, a lead byte always with the byte after it (which may
// look like ASCII, a backslash even), through the system's converter.
std::size_t AppendConverted(std::string_view raw, const ConvertedPage& page, std::string& out) {
    // The caller makes sure that the first byte is 0x80 or above, so end is at least 1 and
    // DecodeText moves on.
    std::size_t end = 0;
    while (end < raw.size() && static_cast<unsigned char>(raw[end]) >= 0x80) {
        // In page 932 the bytes 0x83 0x5C are one character; taken singly, the second would pass
        // for a backslash and might start an escape. A lead byte at the very end of the text
        // counts alone.
        end += IsLead(page, static_cast<unsigned char>(raw[end])) && end + 1 < raw.size() ? 2 : 1;
    }
    // A run that cannot be converted becomes one replacement character per byte.
    if (!text::ConvertCodePage(page.number, raw.substr(0, end), out)) {
        for (std::size_t i = 0; i < end; ++i) AppendUtf8(out, kReplacement);
    }
    return end;
}

}  // namespace

TextEncoding TextEncoding::OfCodePage(std::string_view name) {
    return NamedEncoding(name).value_or(TextEncoding{text::kCodePage1252});
}

bool TextEncoding::IsKnownCodePage(std::string_view name) { return NamedEncoding(name).has_value(); }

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
        // Malformed bytes are kept as they are, so that names differing only in them stay
        // different.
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
    // Such text reads the same in every encoding handled here. A backslash rules it out, as it may
    // start an escape.
    const bool plain = std::all_of(raw.begin(), raw.end(), [](char c) {
        return static_cast<unsigned char>(c) < 0x80 && c != '\\';
    });
    if (plain) return std::string(raw);
    std::string out;
    out.reserve(raw.size());
    while (!raw.empty()) {
        const auto byte = static_cast<unsigned char>(raw[0]);
        char32_t point = 0;
        // Escapes are read whatever the encoding. A backslash that starts none falls to the next
        // branch and is copied.
        if (byte == '\\' && ReadEscape(raw, point)) {
            AppendUtf8(out, point);
            raw.remove_prefix(7);
        } else if (byte < 0x80) {
            out += raw[0];
            raw.remove_prefix(1);
        } else if (const ConvertedPage* page = FindConvertedPage(encoding.convertedPage)) {
            raw.remove_prefix(AppendConverted(raw, *page, out));
        } else if (encoding.upperHalf != nullptr) {
            // The table starts at byte 0x80, so 0xE9 reads entry 0x69. A zero entry marks a byte
            // the page leaves undefined.
            const char32_t mapped = encoding.upperHalf[byte - 0x80];
            AppendUtf8(out, mapped != 0 ? mapped : kReplacement);
            raw.remove_prefix(1);
        } else if (const std::size_t length = text::Utf8SequenceLength(raw, 0); length > 0) {
            out.append(raw.data(), length);
            raw.remove_prefix(length);
        } else {
            // Only one byte is dropped, so decoding picks up again at the next valid sequence.
            AppendUtf8(out, kReplacement);
            raw.remove_prefix(1);
        }
    }
    return out;
}

}  // namespace dxf
