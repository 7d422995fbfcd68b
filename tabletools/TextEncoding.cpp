#include "tabletools/TextEncoding.h"

#include "text/Utf8.h"

namespace tabletools {

namespace {

using text::AppendUtf8;

bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

// Whether most units of `width` bytes have zeros exactly where ASCII text in that
// encoding has them: `zeros` holds one flag a byte of the unit.
bool UnitsLookLike(std::string_view head, std::string_view zeros) {
    const std::size_t width = zeros.size();
    const std::size_t units = head.size() / width;
    std::size_t alike = 0;
    for (std::size_t u = 0; u < units; ++u) {
        bool matches = true;
        for (std::size_t b = 0; b < width && matches; ++b)
            matches = (head[u * width + b] == '\0') == (zeros[b] == '0');
        alike += matches ? 1 : 0;
    }
    return alike >= 2 && alike * 2 >= units;
}

// Code points of the bytes 0x80 to 0x9F; the rest of the upper half is Latin-1.
constexpr char32_t kWindows1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

}  // namespace

const std::string_view kUtf8Mark = "\xEF\xBB\xBF";

bool StartsWithUtf8Mark(std::string_view text) { return StartsWith(text, kUtf8Mark); }

EncodingGuess GuessWideEncoding(std::string_view head) {
    using namespace std::string_view_literals;
    // The UTF-32 marks begin like the UTF-16 ones: they come first.
    if (StartsWith(head, "\xFF\xFE\0\0"sv)) return {WideEncoding::Utf32Le, true};
    if (StartsWith(head, "\0\0\xFE\xFF"sv)) return {WideEncoding::Utf32Be, true};
    if (StartsWith(head, "\xFF\xFE"sv)) return {WideEncoding::Utf16Le, true};
    if (StartsWith(head, "\xFE\xFF"sv)) return {WideEncoding::Utf16Be, true};
    head = head.substr(0, kEncodingHeadSize);
    if (UnitsLookLike(head, "1000")) return {WideEncoding::Utf32Le, false};
    if (UnitsLookLike(head, "0001")) return {WideEncoding::Utf32Be, false};
    if (UnitsLookLike(head, "10")) return {WideEncoding::Utf16Le, false};
    if (UnitsLookLike(head, "01")) return {WideEncoding::Utf16Be, false};
    return {};
}

const char* NameOf(WideEncoding encoding) {
    switch (encoding) {
        case WideEncoding::Utf16Le: return "UTF-16 LE";
        case WideEncoding::Utf16Be: return "UTF-16 BE";
        case WideEncoding::Utf32Le: return "UTF-32 LE";
        case WideEncoding::Utf32Be: return "UTF-32 BE";
        case WideEncoding::None: break;
    }
    return "8-bit";
}

bool IsUtf8(std::string_view text) {
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = text::Utf8SequenceLength(text, at);
        if (length == 0) return false;
        at += length;
    }
    return true;
}

char32_t CodePointAt(std::string_view text, std::size_t at, std::size_t length) {
    static constexpr unsigned char kLeadBits[] = {0x7F, 0x1F, 0x0F, 0x07};
    char32_t c = static_cast<unsigned char>(text[at]) & kLeadBits[length - 1];
    for (std::size_t i = 1; i < length; ++i)
        c = (c << 6) | (static_cast<unsigned char>(text[at + i]) & 0x3F);
    return c;
}

std::string FromWindows1252(std::string_view text) {
    std::string out;
    out.reserve(text.size() + text.size() / 2);
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            out += c;
        } else if (byte < 0xA0) {
            AppendUtf8(out, kWindows1252High[byte - 0x80]);
        } else {
            AppendUtf8(out, byte);
        }
    }
    return out;
}

}  // namespace tabletools
