#pragma once
// The material library a drawing gets from its table when no library is given: every
// name the table defines, in the order of the ACI numbers that first use it, coloured
// with the palette colour of that first number, so a viewer shows what the host shows.
#include <string>
#include <vector>

#include "scenefiles/LibraryFile.h"

namespace scenefiles {

// Read as the run reads the table (the first definition of a number is kept); empty for
// a table that cannot be opened, which the run itself then reports.
std::vector<LibraryMaterial> TableLibrary(const std::string& tablePath, bool filteredPalette);

// Every name a Layer Material Table gives, in the order of its lines, without a look: a
// layer has no colour of its own to give it. Empty for a table that cannot be opened.
std::vector<LibraryMaterial> LayerTableLibrary(const std::string& layerTablePath);

}  // namespace scenefiles
