#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "host/HostTypes.h"

namespace tabletools {

// A colour as written on the command line: "#RRGGBB" or "R,G,B" (each 0 to 255 in
// decimal digits, without a sign). Blanks (space, tab, CR) may surround the colour and
// each decimal channel, never stand among the hex digits.
std::optional<PackedColor> ParseColour(std::string_view text);

// What ParseColourValue answers for a text that is no colour: no parsed colour has a
// top byte.
constexpr std::uint32_t kNotAColour = 0xFFFFFFFFu;

// ParseColour for a caller that parses millions of lines: the colour or kNotAColour, in
// one register.
std::uint32_t ParseColourValue(std::string_view text);

}  // namespace tabletools
