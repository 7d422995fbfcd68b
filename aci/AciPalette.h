#pragma once
// Storage of the ACI palette, shared by the colour data and the lookups.
#include "aci/AciFilter.h"

namespace AciFilter {

// Indexed by ACI number. The channels are constant; the packed and filtered fields
// stay zero until EnsureDerived fills them.
extern PaletteEntry AciPalette[kPaletteSize];

}  // namespace AciFilter
