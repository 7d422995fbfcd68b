#pragma once
// The nodes a translation run collects, each with the ACI number of its wire colour.
#include <cstddef>
#include <string>
#include <vector>

#include "host/HostTypes.h"
#include "scene/Scene.h"
#include "tabletools/Diagnostic.h"

namespace tabletools {

struct MatchedNode {
    scene::Node* node = nullptr;
    // MatchAci's answer: 0 when no ACI number matched (strict matching only).
    int aci = 0;
    // Found by the exact lookup; otherwise by the nearest colour, or not at all.
    bool exact = false;
};

// In the run's order, found by the run's own collection.
std::vector<MatchedNode> MatchSceneNodes(scene::Scene& scene, bool strict, bool filtered);

// The nodes by their names in quotes, unnamed ones by their places in the scene file;
// the labels of at most `shown` of them.
NodeList ListNodes(const scene::Scene& scene, const std::vector<const scene::Node*>& nodes,
                   std::size_t shown = 3);

}  // namespace tabletools
