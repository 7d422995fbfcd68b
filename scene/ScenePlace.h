#pragma once
// Names of places in a scene file, as error messages show them.
#include <cstddef>
#include <string>
#include <vector>

namespace scene {

class Node;

// "root.children[2].children[0]" for child positions {2, 0}; very deep places keep
// their first and last levels and say how many lie between.
std::string NodePlace(const std::vector<std::size_t>& childPositions);

// The child position of every level from root down to target, without recursion; empty
// when target is root or not below it.
std::vector<std::size_t> PositionsOf(const Node& root, const Node* target);

}  // namespace scene
