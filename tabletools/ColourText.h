#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "host/HostTypes.h"

namespace tabletools {

// A colour as written on the command line: "#RRGGBB" or "R,G,B" (each 0 to 255).
std::optional<PackedColor> ParseColour(std::string_view text);

// "#RRGGBB".
std::string FormatColour(PackedColor colour);

}  // namespace tabletools
