#pragma once
// Text in the double-byte code pages of East Asian Windows, and Thai, to UTF-8 through
// the system's own converter: iconv, or MultiByteToWideChar on Windows. Their tables are
// far too large to keep beside the single-byte ones.
#include <string>
#include <string_view>

namespace text {

// Appends the UTF-8 of bytes, read in codePage (874, 932, 936, 949 or 950), to utf8;
// characters the page lacks become U+FFFD. False, and nothing appended, when the system
// has no converter for the page.
bool ConvertCodePage(int codePage, std::string_view bytes, std::string& utf8);

}  // namespace text
