#pragma once
// Names in a drawing as UTF-8: drawings before R2007 store them in the code page that
// $DWGCODEPAGE names, later ones in UTF-8; both may spell a character as \U+XXXX.
#include <cstdint>
#include <string>
#include <string_view>

namespace dxf {

struct TextEncoding {
    // Code points of the bytes 0x80 to 0xFF of a single-byte page; none for UTF-8 and
    // for the pages the system converts.
    const std::uint16_t* upperHalf = nullptr;
    // The Windows code page the system converts (874, 932, 936, 949, 950); 0 for none.
    int convertedPage = 0;

    static TextEncoding Utf8() { return {}; }
    // "ANSI_1252", "ansi_932", ...; a code page the reader does not know reads as 1252.
    static TextEncoding OfCodePage(std::string_view name);
    static bool IsKnownCodePage(std::string_view name);
};

std::string DecodeText(std::string_view raw, const TextEncoding& encoding);

// A UTF-8 name in capitals, for names that compare without regard to case: ASCII, the
// Latin-1 and Latin Extended-A letters, Greek and Cyrillic.
std::string CapitalName(std::string_view utf8);

}  // namespace dxf
