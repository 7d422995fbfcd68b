#include "tabletools/SceneNodes.h"

#include <utility>

#include "aci/AciFilter.h"
#include "scene/ScenePlace.h"
#include "tabletools/Wording.h"
#include "translate/CollectNodes.h"

namespace tabletools {

namespace {

// Child positions from the root down to node; empty when node is not in the scene.
std::vector<std::size_t> PositionsOf(const scene::Scene& scene, const scene::Node* node) {
    std::vector<std::pair<const scene::Node*, std::size_t>> path{{&scene.Root(), 0}};
    while (!path.empty()) {
        auto& [current, next] = path.back();
        if (current == node) break;
        if (next < current->Children().size()) {
            path.emplace_back(current->Children()[next++], 0);
            continue;
        }
        path.pop_back();
    }
    std::vector<std::size_t> positions;
    for (std::size_t i = 1; i < path.size(); ++i) positions.push_back(path[i - 1].second - 1);
    return positions;
}

std::string LabelOf(const scene::Scene& scene, const scene::Node* node) {
    if (!node->Name().empty()) return Quoted(node->Name());
    return scene::NodePlace(PositionsOf(scene, node));
}

}  // namespace

std::vector<MatchedNode> MatchSceneNodes(scene::Scene& scene, bool strict, bool filtered) {
    const std::vector<INode*> nodes = translate::CollectTranslatableNodes(&scene.Root());
    std::vector<MatchedNode> matched;
    matched.reserve(nodes.size());
    for (INode* node : nodes) {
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
    list.count = nodes.size();
    for (std::size_t i = 0; i < nodes.size() && i < shown; ++i)
        list.labels.push_back(LabelOf(scene, nodes[i]));
    return list;
}

}  // namespace tabletools
