#include "text/Quoted.h"

#include <cstdint>
#include <cstring>

#include "text/Utf8.h"

namespace text {

namespace {

constexpr char kHex[] = "0123456789ABCDEF";

void AppendEscaped(std::string& out, std::string_view bytes) {
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        const char escape[4] = {'\\', 'x', kHex[byte >> 4], kHex[byte & 0xF]};
        out.append(escape, sizeof escape);
    }
}

// Characters that print as nothing, or move the text around them: shown as bytes.
bool IsInvisible(char32_t c) {
    return (c >= 0x80 && c <= 0x9F) || c == 0xAD || (c >= 0x200B && c <= 0x200F) ||
           (c >= 0x2028 && c <= 0x202E) || (c >= 0x2060 && c <= 0x2064) || c == 0xFEFF;
}

// The character at text[at], as itself when it is visible; answers its bytes.
std::size_t AppendMultibyte(std::string& out, std::string_view text, std::size_t at) {
    const std::size_t length = Utf8SequenceLength(text, at);
    if (length == 0) {
        AppendEscaped(out, text.substr(at, 1));
        return 1;
    }
    const std::string_view sequence = text.substr(at, length);
    if (IsInvisible(CodePointAt(text, at, length))) {
        AppendEscaped(out, sequence);
    } else {
        out += sequence;
    }
    return length;
}

// The bytes a message shows as they are: printable ASCII but the quote and the backslash.
struct PlainBytes {
    bool of[256];
};
constexpr PlainBytes MakePlainBytes() {
    PlainBytes plain{};
    for (int c = 0x20; c < 0x7F; ++c) plain.of[c] = c != '"' && c != '\\';
    return plain;
}
constexpr PlainBytes kPlainBytes = MakePlainBytes();

bool ShownAsItIs(char c) { return kPlainBytes.of[static_cast<unsigned char>(c)]; }

// The ASCII byte c as a message shows it.
void AppendAscii(std::string& out, char c) {
    switch (c) {
        case '"': out += "\\\""; return;
        case '\\': out += "\\\\"; return;
        case '\t': out += "\\t"; return;
        case '\r': out += "\\r"; return;
        case '\n': out += "\\n"; return;
        default: break;
    }
    if (c >= 0x20 && c != 0x7F) {
        out += c;
    } else {
        AppendEscaped(out, std::string_view(&c, 1));
    }
}

}  // namespace

void AppendQuoted(std::string& out, std::string_view text, std::size_t most) {
    const bool cut = text.size() > most;
    if (cut) {
        // At the start of a character, so that what is shown is the text's own.
        std::size_t end = most;
        while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
        text = text.substr(0, end);
    }
    out += '"';
    for (std::size_t at = 0; at < text.size();) {
        // Runs of bytes shown as they are go in whole: most quoted text is such a run.
        std::size_t plain = at;
        while (plain < text.size() && ShownAsItIs(text[plain])) ++plain;
        out.append(text, at, plain - at);
        at = plain;
        if (at == text.size()) break;
        if (static_cast<unsigned char>(text[at]) >= 0x80) {
            at += AppendMultibyte(out, text, at);
        } else {
            AppendAscii(out, text[at++]);
        }
    }
    out += cut ? "\"..." : "\"";
}

// Whether one of the eight bytes of word is not ShownAsItIs: a control byte, one from
// 0x7F on, a quote or a backslash, each told for all eight bytes at once.
bool AnyNotPlain(std::uint64_t word) {
    constexpr std::uint64_t kOnes = 0x0101010101010101u;
    constexpr std::uint64_t kHighs = 0x8080808080808080u;
    const auto anyZero = [](std::uint64_t v) { return (v - kOnes) & ~v & kHighs; };
    const std::uint64_t control = (word - 0x20 * kOnes) & ~word & kHighs;
    const std::uint64_t high = ((word + kOnes) | word) & kHighs;
    return (control | high | anyZero(word ^ ('"' * kOnes)) | anyZero(word ^ ('\\' * kOnes))) != 0;
}

bool QuotedAsItIs(std::string_view text, std::size_t most) {
    if (text.size() > most) return false;
    // A line a command could not read is checked for every line of a large input.
    std::size_t at = 0;
    for (; at + 8 <= text.size(); at += 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, text.data() + at, sizeof word);
        if (AnyNotPlain(word)) return false;
    }
    for (; at < text.size(); ++at) {
        if (!ShownAsItIs(text[at])) return false;
    }
    return true;
}

std::string Quoted(std::string_view text, std::size_t most) {
    std::string out;
    AppendQuoted(out, text, most);
    return out;
}

}  // namespace text
