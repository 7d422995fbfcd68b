#pragma once
// Text in the double-byte code pages of East Asian Windows, and Thai, to UTF-8 through
// the system's own converter: their tables are far too large to keep beside the
// single-byte ones. The converter is the system's, so this room only holds the seam: the
// POSIX build comes with iconv's; a Windows program installs MultiByteToWideChar's
// (winhost/system/WindowsCodePages.h) before it reads drawings.
#include <string>
#include <string_view>

namespace text {

// Appends the UTF-8 of bytes, read in codePage, to utf8; characters the page lacks
// become U+FFFD. False, and nothing appended, when it has no converter for the page.
using CodePageConverter = bool (*)(int codePage, std::string_view bytes, std::string& utf8);

// From now on ConvertCodePage converts with converter (none: with nothing).
void UseCodePageConverter(CodePageConverter converter);

// Through the converter in use: codePage 874, 932, 936, 949 or 950. False, and nothing
// appended, when there is none or it has no converter for the page.
bool ConvertCodePage(int codePage, std::string_view bytes, std::string& utf8);

// The converter a program starts with: iconv's on POSIX, none on Windows.
CodePageConverter SystemCodePageConverter();

}  // namespace text
