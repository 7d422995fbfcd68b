#pragma once
// Nodes that other nodes place (NodeDetail::placesBlock): block definitions, shown only
// where a node places them and not where they stand in the hierarchy.
#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "scene/Scene.h"

namespace scene {

// By node index (Node::Index): whether some node places that node.
std::vector<bool> PlacedNodes(const Scene& scene);

// Every placed node's place in full, "root.children[2].children[0]", from one walk.
std::unordered_map<const Node*, std::string> PlacesOfPlaced(const Scene& scene);

// The node at such a place; none when the text is no place or no node stands there.
Node* NodeAtPlace(Scene& scene, std::string_view place);

// A node that shows itself again, through children and placements: a placement of a
// node above it or of a definition that places it back. None when there is none.
const Node* PlacedInItself(const Scene& scene);

}  // namespace scene
