#include "tabletools/TextEncoding.h"

namespace tabletools {

namespace {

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

}  // namespace tabletools
