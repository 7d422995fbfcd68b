/*
 * Pairs each node that the translation's own walk collects with the ACI number of its wire colour,
 * and turns lists of nodes into short labels for diagnostics.
 */
#include "tabletools/SceneNodes.h"

#include "aci/AciFilter.h"
#include "scene/ScenePlace.h"
#include "tabletools/Wording.h"
#include "translate/CollectNodes.h"

namespace tabletools {

namespace {

std::string LabelOf(const scene::Scene& scene, const scene::Node* node) {
    if (!node->Name().empty()) return Quoted(std::string(node->Name()));
    return scene::NodePlace(scene::PositionsOf(scene.Root(), node));
}

}  // namespace

std::vector<MatchedNode> MatchSceneNodes(scene::Scene& scene, bool strict, bool filtered) {
    const std::vector<INode*> nodes = translate::CollectTranslatableNodes(&scene.Root());
    std::vector<MatchedNode> matched;
    matched.reserve(nodes.size());
    for (INode* node : nodes) {
        // Number and exact flag come from separate lookups, so a node matched to the nearest
        // colour has a number and is still inexact.
        const PackedColor wire = node->GetWireColor();
        // The walk hands back the scene's own nodes.
        matched.push_back({static_cast<scene::Node*>(node),
                           AciFilter::MatchAci(wire, strict, filtered),
                           AciFilter::FindExact(wire, filtered) != 0});
    }
    return matched;
}

NodeList ListNodes(const scene::Scene& scene, const std::vector<const scene::Node*>& nodes,
                   std::size_t shown) {
    NodeList list;
    // Counts all the nodes, not just the labelled ones: five nodes with shown at 3 give a count of
    // 5 and three labels.
    list.count = nodes.size();
    for (std::size_t i = 0; i < nodes.size() && i < shown; ++i)
        list.labels.push_back(LabelOf(scene, nodes[i]));
    return list;
}

}  // namespace tabletools
