#pragma once
// The Windows code pages of 8-bit text: those that drawings before R2007 name in
// $DWGCODEPAGE, and 1252, which Windows editors save "ANSI" text in.
#include <cstdint>
#include <string>
#include <string_view>

namespace text {

// Code points of the bytes 0x80 to 0xFF; 0 where the page has no character.
extern const std::uint16_t kCodePage1250[128];
extern const std::uint16_t kCodePage1251[128];
extern const std::uint16_t kCodePage1252[128];
extern const std::uint16_t kCodePage1253[128];
extern const std::uint16_t kCodePage1254[128];
extern const std::uint16_t kCodePage1255[128];
extern const std::uint16_t kCodePage1256[128];
extern const std::uint16_t kCodePage1257[128];
extern const std::uint16_t kCodePage1258[128];

// Windows-1252 text as UTF-8; the five bytes the code page leaves undefined become the
// control characters of the same number, as the system's conversion does.
std::string FromWindows1252(std::string_view text);

}  // namespace text
