#pragma once
// The unit of a drawing's coordinates, as its header variable $INSUNITS numbers them.
#include <optional>

#include "scene/LengthUnit.h"

namespace dxf {

// None for 0 (unitless) and for numbers the variable does not define.
std::optional<scene::LengthUnit> UnitOfInsunits(int code);

}  // namespace dxf
