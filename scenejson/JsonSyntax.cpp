/*
 * Scans JSON text in place: a scanner takes the text and a start position and gives back the
 * position just after what it matched, or kNoJson, so that one result serves as the next start.
 * ScanJsonValue drives the others with its own stack of open containers, handing scalars to
 * ScanScalar and keys to ScanJsonString. Strings are crossed in runs: StringRunEnd finds the next
 * byte that matters, and only there are quotes, escapes and control characters told apart. Nothing
 * is kept between calls.
 */
#include "scenejson/JsonSyntax.h"

#include "text/Hex.h"
#include "text/Utf8.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace scenejson {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool EndsStringRun(char c) { return c == '"' || c == '\\' || static_cast<unsigned char>(c) < 0x20; }

// The first quote, backslash or control character at text[at] or after it; text.size()
// when there is none. Eight bytes are looked at a time: most strings of a scene file are
// names and keys of a few bytes.
std::size_t StringRunEnd(std::string_view text, std::size_t at) {
#if defined(__GNUC__) && defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    // Multiplying kOnes by a byte value puts that byte in all eight places, so one operation tests
    // the whole word.
    constexpr std::uint64_t kOnes = 0x0101010101010101u;
    constexpr std::uint64_t kHighs = 0x8080808080808080u;
    // The high bit of each byte below n, exact up to the first such byte (the borrow may
    // mark bytes after it, which are never looked at).
    const auto below = [](std::uint64_t word, std::uint64_t n) { return (word - kOnes * n) & ~word & kHighs; };
    while (text.size() - at >= 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, text.data() + at, 8);
        // The exclusive or turns a wanted byte into zero, the one value below 1, so the first two
        // tests find quotes and backslashes. The third finds control characters; bytes from 0x80
        // up are masked out by ~word, so UTF-8 text runs on.
        const std::uint64_t stops =
            below(word ^ (kOnes * '"'), 1) | below(word ^ (kOnes * '\\'), 1) | below(word, 0x20);
        // Little-endian order puts the earliest byte lowest: a quote at byte 3 sets bit 31, and 31
        // / 8 gives 3.
        if (stops != 0) return at + static_cast<std::size_t>(__builtin_ctzll(stops) / 8);
        at += 8;
    }
#endif
    while (at < text.size() && !EndsStringRun(text[at])) ++at;
    return at;
}

// The four hex digits of a \u escape at text[at], -1 when they are not there.
long ReadHex4(std::string_view text, std::size_t at) {
    if (at + 4 > text.size()) return -1;
    return text::HexNumber(text.substr(at, 4));
}

// A \u escape at text[at] (the backslash), with the low half of a surrogate pair when
// it is the high half; the position after it, kNoJson when it breaks the grammar.
std::size_t ScanUnicodeEscape(std::string_view text, std::size_t at, std::string* out) {
    const long high = ReadHex4(text, at + 2);
    // A low half with no high half before it is refused here, together with missing digits.
    if (high < 0 || (high >= 0xDC00 && high <= 0xDFFF)) return kNoJson;
    if (high < 0xD800 || high > 0xDBFF) {
        if (out) text::AppendUtf8(*out, static_cast<char32_t>(high));
        return at + 6;
    }
    if (at + 8 > text.size() || text[at + 6] != '\\' || text[at + 7] != 'u') return kNoJson;
    const long low = ReadHex4(text, at + 8);
    if (low < 0xDC00 || low > 0xDFFF) return kNoJson;
    if (out) {
        // Each half carries ten bits: D83D and DE00 give 0x10000 + 0xF400 + 0x200 = 0x1F600.
        text::AppendUtf8(*out, 0x10000 + ((static_cast<unsigned long>(high) - 0xD800) << 10) +
                             (static_cast<unsigned long>(low) - 0xDC00));
    }
    return at + 12;
}

// Zero marks a letter that is no escape; no short escape stands for a zero byte, so the two cannot
// be confused.
char Unescaped(char c) {
    switch (c) {
        case '"': return '"';
        case '\\': return '\\';
        case '/': return '/';
        case 'b': return '\b';
        case 'f': return '\f';
        case 'n': return '\n';
        case 'r': return '\r';
        case 't': return '\t';
        default: return 0;
    }
}

std::size_t SkipSpace(std::string_view text, std::size_t at) {
    while (at < text.size() && IsJsonSpace(text[at])) ++at;
    return at;
}

std::size_t ScanLiteral(std::string_view text, std::size_t at) {
    for (std::string_view word : {"true", "false", "null"}) {
        if (text.substr(at, word.size()) == word) return at + word.size();
    }
    return kNoJson;
}

// A scalar at text[at], or kNoJson; containers are the caller's.
std::size_t ScanScalar(std::string_view text, std::size_t at) {
    if (at >= text.size()) return kNoJson;
    const char c = text[at];
    std::size_t end = kNoJson;
    if (c == '"') {
        end = ScanJsonString(text, at);
    } else if (c == '-' || IsDigit(c)) {
        end = ScanJsonNumber(text, at);
    } else {
        end = ScanLiteral(text, at);
    }
    // A number or literal scan stops where its own grammar ends: "01" stops after the 0 and
    // "nullx" after null, and the character that follows makes them fail here.
    return end != kNoJson && EndsJsonValue(text, end) ? end : kNoJson;
}

}  // namespace

bool EndsJsonValue(std::string_view text, std::size_t at) {
    if (at >= text.size()) return true;
    const char c = text[at];
    return IsJsonSpace(c) || c == ',' || c == ']' || c == '}';
}

// On failure out may already hold the text before the break, so a caller must not use it then.
std::size_t ScanJsonString(std::string_view text, std::size_t at, std::string* out) {
    if (at >= text.size() || text[at] != '"') return kNoJson;
    std::size_t i = at + 1;
    while (i < text.size()) {
        const std::size_t start = i;
        i = StringRunEnd(text, i);
        if (out) out->append(text, start, i - start);
        if (i == text.size() || static_cast<unsigned char>(text[i]) < 0x20) return kNoJson;
        if (text[i] == '"') return i + 1;
        if (i + 1 == text.size()) return kNoJson;
        if (text[i + 1] == 'u') {
            i = ScanUnicodeEscape(text, i, out);
            if (i == kNoJson) return kNoJson;
            continue;
        }
        const char unescaped = Unescaped(text[i + 1]);
        if (unescaped == 0) return kNoJson;
        if (out) *out += unescaped;
        i += 2;
    }
    return kNoJson;
}

std::size_t ScanPlainJsonString(std::string_view text, std::size_t at) {
    if (at >= text.size() || text[at] != '"') return kNoJson;
    const std::size_t end = StringRunEnd(text, at + 1);
    return end < text.size() && text[end] == '"' ? end + 1 : kNoJson;
}

std::size_t ScanJsonNumber(std::string_view text, std::size_t at) {
    std::size_t i = at;
    const auto digits = [&] {
        const std::size_t first = i;
        while (i < text.size() && IsDigit(text[i])) ++i;
        return i > first;
    };
    if (i < text.size() && text[i] == '-') ++i;
    // A leading 0 stands alone, so no further digits are taken after it.
    if (i < text.size() && text[i] == '0') {
        ++i;
    } else if (!digits()) {
        return kNoJson;
    }
    if (i < text.size() && text[i] == '.') {
        ++i;
        if (!digits()) return kNoJson;
    }
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
        if (!digits()) return kNoJson;
    }
    return i;
}

// Alternates between places where a value must come and places where a comma or a closing bracket
// must. For {"a":[1,2]} the stack grows to two, the brackets after the 2 empty it again, and the
// scan ends at 11.
std::size_t ScanJsonValue(std::string_view text, std::size_t at) {
    // Per open container: '}' or ']'; values of any depth cost no stack.
    std::vector<char> open;
    std::size_t i = at;
    bool expectValue = true;
    while (true) {
        if (expectValue) {
            i = SkipSpace(text, i);
            if (i < text.size() && (text[i] == '{' || text[i] == '[')) {
                const bool object = text[i] == '{';
                open.push_back(object ? '}' : ']');
                i = SkipSpace(text, i + 1);
                if (i < text.size() && text[i] == open.back()) {
                    open.pop_back();
                    ++i;
                    expectValue = false;
                } else if (object) {
                    i = ScanJsonString(text, i);
                    if (i == kNoJson) return kNoJson;
                    i = SkipSpace(text, i);
                    if (i == text.size() || text[i] != ':') return kNoJson;
                    ++i;
                }
                // An empty container at the top is whole already; one inside another goes on as a
                // finished value does.
                if (open.empty() && !expectValue) return i;
                continue;
            }
            i = ScanScalar(text, i);
            if (i == kNoJson) return kNoJson;
            expectValue = false;
        }
        if (open.empty()) return i;
        i = SkipSpace(text, i);
        if (i == text.size()) return kNoJson;
        if (text[i] == open.back()) {
            open.pop_back();
            ++i;
            continue;
        }
        if (text[i] != ',') return kNoJson;
        i = SkipSpace(text, i + 1);
        if (open.back() == '}') {
            i = ScanJsonString(text, i);
            if (i == kNoJson) return kNoJson;
            i = SkipSpace(text, i);
            if (i == text.size() || text[i] != ':') return kNoJson;
            ++i;
        }
        // A value must follow the comma, so [1,] fails in ScanScalar at the bracket; {"a":1,} has
        // already failed for want of a key.
        expectValue = true;
    }
}

bool ReadJsonUnsigned(std::string_view number, unsigned long long limit, unsigned long long& value) {
    if (number.empty()) return false;
    value = 0;
    for (char c : number) {
        if (!IsDigit(c)) return false;
        const auto digit = static_cast<unsigned long long>(c - '0');
        // Tested before multiplying, so that value cannot pass limit: with limit 255, 25 followed
        // by 5 gives 250 / 10 = 25 and is taken, while 25 followed by 6 gives 249 / 10 = 24 and is
        // refused.
        if (value > (limit - digit) / 10) return false;
        value = value * 10 + digit;
    }
    return true;
}

}  // namespace scenejson
