#pragma once
// Hex digits: in escapes of JSON and DXF text, and in colours written "#RRGGBB", as scene
// files, material libraries, the command line and the hosts' views show them.
#include <string>
#include <string_view>

#include "host/HostTypes.h"

namespace text {

// The number the hex digits of digits ("20AC") write, in either case; -1 when one is
// not a hex digit. At most seven digits.
long HexNumber(std::string_view digits);

// The colour of exactly "#RRGGBB", digits in either case; false for any other text.
// lowerCase, where given, tells whether the digits had small letters and no capitals.
bool ParseHexColour(std::string_view text, PackedColor& colour, bool* lowerCase = nullptr);

// Appends "#RRGGBB", with small letters when asked.
void AppendHexColour(std::string& out, PackedColor colour, bool lowerCase = false);
std::string HexColour(PackedColor colour);

}  // namespace text
