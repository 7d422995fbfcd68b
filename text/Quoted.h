#pragma once
// Text from a file shown in a message: in double quotes, every byte that is no visible
// character escaped, and cut when it is long, so that a message is one readable line
// whatever the file held.
#include <cstddef>
#include <string>
#include <string_view>

namespace text {

// How many bytes of a text a message shows unless it asks for another number.
constexpr std::size_t kShownBytes = 40;
// Shows a text whole.
constexpr std::size_t kWhole = std::string_view::npos;

// Appends text in double quotes, with \" \\ \t \r \n, and \xNN for control bytes, for
// bytes that are not UTF-8 and for invisible characters (a byte-order mark, a zero-width
// space); past `most` bytes it is cut, at a character, and "..." follows the quotes.
void AppendQuoted(std::string& out, std::string_view text, std::size_t most = kShownBytes);

// Whether text is short, printable ASCII but for quotes and backslashes, which
// AppendQuoted shows as it is between its quotes: a test cheaper than the quoting.
// Visible UTF-8 letters are shown as they are too, yet answer false here.
bool QuotedAsItIs(std::string_view text, std::size_t most = kShownBytes);

// AppendQuoted's text on its own.
std::string Quoted(std::string_view text, std::size_t most = kShownBytes);

}  // namespace text
