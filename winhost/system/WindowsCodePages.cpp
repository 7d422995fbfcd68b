/*
 * Converts code-page bytes to UTF-8 by way of UTF-16, and registers that conversion with the text
 * layer. Each step calls the system twice, first for the length and then for the data.
 */
#include "winhost/system/WindowsCodePages.h"

#include <windows.h>

#include <string>
#include <string_view>
#include <vector>

#include "text/CodePageConversion.h"

namespace winhost {
namespace {

bool ConvertWithWindows(int codePage, std::string_view bytes, std::string& utf8) {
    // MultiByteToWideChar treats a zero size as an error, so empty input succeeds here.
    if (bytes.empty()) return true;
    const auto size = static_cast<int>(bytes.size());
    const auto page = static_cast<UINT>(codePage);
    const int wide = MultiByteToWideChar(page, 0, bytes.data(), size, nullptr, 0);
    if (wide <= 0) return false;
    std::vector<wchar_t> text(static_cast<std::size_t>(wide));
    MultiByteToWideChar(page, 0, bytes.data(), size, text.data(), wide);
    const int length = WideCharToMultiByte(CP_UTF8, 0, text.data(), wide, nullptr, 0, nullptr, nullptr);
    if (length <= 0) return false;
    // The result is appended; the failure returns above leave utf8 untouched.
    const std::size_t at = utf8.size();
    utf8.resize(at + static_cast<std::size_t>(length));
    WideCharToMultiByte(CP_UTF8, 0, text.data(), wide, &utf8[at], length, nullptr, nullptr);
    return true;
}

}  // namespace

void UseWindowsCodePages() { text::UseCodePageConverter(&ConvertWithWindows); }

}  // namespace winhost
