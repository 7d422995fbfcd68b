#include "gltf/NodeLayout.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "scene/ScenePlace.h"

namespace gltf {
namespace {

using scene::Transform;

// (x, y, z) to (x, z, -y): a quarter turn back about X.
const Transform kZUpToYUp{{1, 0, 0, 0, 0, 0, -1, 0, 0, 1, 0, 0, 0, 0, 0, 1}};

double ColumnDot(const Transform& t, std::size_t a, std::size_t b) {
    return t.m[a * 4] * t.m[b * 4] + t.m[a * 4 + 1] * t.m[b * 4 + 1] + t.m[a * 4 + 2] * t.m[b * 4 + 2];
}

}  // namespace

bool IsTrs(const Transform& t) {
    for (double v : t.m) {
        if (!std::isfinite(v)) return false;
    }
    if (t.m[3] != 0 || t.m[7] != 0 || t.m[11] != 0 || t.m[15] != 1) return false;
    double length[3];
    for (std::size_t a = 0; a < 3; ++a) {
        length[a] = std::sqrt(ColumnDot(t, a, a));
        if (!(length[a] > 0)) return false;
    }
    constexpr double kRightAngle = 1e-6;
    for (std::size_t a = 0; a < 3; ++a) {
        for (std::size_t b = a + 1; b < 3; ++b) {
            if (std::fabs(ColumnDot(t, a, b)) > kRightAngle * length[a] * length[b]) return false;
        }
    }
    return true;
}

namespace {

// nodeCount: how many visits to make room for at once.
std::vector<NodeLayout::Visit> VisitAll(const scene::Node& root, const std::vector<bool>& placed, bool expand,
                                        std::size_t nodeCount) {
    std::vector<NodeLayout::Visit> visits;
    visits.reserve(nodeCount);
    visits.push_back({&root, NodeLayout::kNoParent, 0, false});
    // A node's children are listed together, in their order, when it is taken from the
    // stack; they go on it last first, so subtrees are listed in order too.
    std::vector<std::size_t> pending{0};
    const auto list = [&](const scene::NodeList& children, std::size_t parent, bool through) {
        for (std::size_t i = 0; i < children.size(); ++i) {
            if (!placed[children[i]->Index()]) visits.push_back({children[i], parent, i, through});
        }
    };
    while (!pending.empty()) {
        const std::size_t parent = pending.back();
        pending.pop_back();
        const scene::Node& node = *visits[parent].node;
        const std::size_t first = visits.size();
        list(node.Children(), parent, false);
        const scene::NodeDetail* detail = node.Detail();
        if (expand && detail && detail->placesBlock) list(detail->placesBlock->Children(), parent, true);
        for (std::size_t i = visits.size(); i-- > first;) pending.push_back(i);
    }
    return visits;
}

// Kept: renders, or holds a node that is kept.
std::vector<bool> KeptVisits(const std::vector<NodeLayout::Visit>& visits) {
    std::vector<bool> kept(visits.size(), false);
    kept[0] = true;
    for (std::size_t i = visits.size(); i-- > 1;) {
        if (visits[i].node->IsRenderable()) kept[i] = true;
        if (kept[i]) kept[visits[i].parent] = true;
    }
    return kept;
}

void PlaceNode(NodeLayout::Written& written, const Transform& local, bool isRoot) {
    const bool fits = IsTrs(local);
    if (!fits) written.meshPlace = local;
    const Transform stated = fits ? local : Transform{};
    const Transform turned = isRoot ? kZUpToYUp.Then(stated) : stated;
    if (!turned.IsIdentity()) written.matrix = turned;
}

}  // namespace

std::string NodeLayout::PlaceOf(std::size_t visit) const {
    // Below a placement, or in a definition's own layout, the place is the definition's.
    std::vector<std::size_t> positions;
    std::size_t i = visit;
    for (; visits[i].parent != kNoParent && !visits[i].throughPlacement; i = visits[i].parent) {
        positions.push_back(visits[i].position);
    }
    std::vector<std::size_t> place;
    if (visits[i].throughPlacement) {
        positions.push_back(visits[i].position);
        place = scene::PositionsOf(*sceneRoot, visits[visits[i].parent].node->Detail()->placesBlock);
    } else if (visits[i].node != sceneRoot) {
        place = scene::PositionsOf(*sceneRoot, visits[i].node);
    }
    place.insert(place.end(), positions.rbegin(), positions.rend());
    return scene::NodePlace(place);
}

namespace {

NodeLayout LayOutFrom(const scene::Scene& scene, const std::vector<bool>& placed, const scene::Node& top,
                      bool expand, bool isRoot) {
    NodeLayout layout;
    layout.sceneRoot = &scene.Root();
    // The scene's own layout visits about every node; a definition's, a few.
    layout.visits = VisitAll(top, placed, expand, isRoot ? scene.NodeCount() : 1);
    const std::vector<bool> kept = KeptVisits(layout.visits);
    // Where each kept visit went in nodes.
    std::vector<std::size_t> written(layout.visits.size(), 0);
    layout.nodes.reserve(static_cast<std::size_t>(std::count(kept.begin(), kept.end(), true)));
    for (std::size_t i = 0; i < layout.visits.size(); ++i) {
        if (!kept[i]) continue;
        const NodeLayout::Visit& visit = layout.visits[i];
        const scene::NodeDetail* detail = visit.node->Detail();
        Transform local = detail && detail->transform && (isRoot || i != 0) ? *detail->transform : Transform{};
        if (visit.parent != NodeLayout::kNoParent) {
            const NodeLayout::Written& parent = layout.nodes[written[visit.parent]];
            if (parent.meshPlace) local = parent.meshPlace->Then(local);
        }
        written[i] = layout.nodes.size();
        NodeLayout::Written& node = layout.nodes.emplace_back();
        node.visit = i;
        node.renders = visit.node->IsRenderable() && (isRoot || i != 0);
        PlaceNode(node, local, isRoot && i == 0);
        if (i != 0) layout.nodes[written[visit.parent]].children.push_back(written[i]);
    }
    return layout;
}

}  // namespace

NodeLayout LayOut(const scene::Scene& scene, const std::vector<bool>& placed, bool expandPlacements) {
    return LayOutFrom(scene, placed, scene.Root(), expandPlacements, true);
}

NodeLayout LayOutDefinition(const scene::Scene& scene, const std::vector<bool>& placed,
                            const scene::Node& definition) {
    return LayOutFrom(scene, placed, definition, false, false);
}

}  // namespace gltf
