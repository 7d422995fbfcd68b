#pragma once
// Numbers of text drawings, read without the process locale: a host process may change
// it. A drawing holds millions of them, nearly all short decimals ("1.250000", "-0.5").
#include <string_view>

namespace dxf {

// The whole text as one number in the forms std::from_chars reads (its general format),
// with the value it gives; false when any of the text is no part of the number or the
// number is out of range.
bool ParseDecimal(std::string_view text, double& value);

}  // namespace dxf
