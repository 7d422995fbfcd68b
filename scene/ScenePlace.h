#pragma once
// Names of places in a scene file, as error messages show them.
#include <cstddef>
#include <string>
#include <vector>

namespace scene {

// "root.children[2].children[0]" for child positions {2, 0}; very deep places keep
// their first and last levels and say how many lie between.
std::string NodePlace(const std::vector<std::size_t>& childPositions);

}  // namespace scene
