#pragma once
// The JSON lexis of every JSON writer: strings, colours, numbers.
#include <string>
#include <string_view>

#include "host/HostTypes.h"

namespace text {

// Appends text as a JSON string. False, with out unusable, when text is not valid UTF-8.
bool AppendJsonString(std::string& out, std::string_view text);

// Appends "#RRGGBB" (quotes included), with lower-case digits when asked.
void AppendColourString(std::string& out, PackedColor colour, bool lowerCase = false);

// Appends the shortest text that reads back as the same double: a JSON number for a
// finite value.
void AppendJsonNumber(std::string& out, double value);

}  // namespace text
