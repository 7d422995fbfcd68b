#pragma once
// Which nodes of a scene a glTF file holds, in which order, and with which transforms.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "scene/Boxed.h"
#include "scene/NodeDetail.h"
#include "scene/Scene.h"

namespace gltf {

// The layout's rules: a node that does not render is left out with its subtree, unless
// nodes below it render: then it stays as a plain transform node. The root is turned
// from the drawing's Z up to glTF's Y up. Nodes that others place are left out where
// they stand; a node that places one holds the definition's children after its own when
// placements are expanded, and only its own otherwise.

// A node of the file as a walk of the layout meets it. The nodes come in the layout's
// order: the first node, then every node's children together, the subtrees in order.
struct LaidNode {
    const scene::Node* node;
    // The node's transform as the file states it; none for the identity. Valid during
    // the call only.
    const scene::Transform* matrix;
    // A transform the file cannot state as a node's (a shear): it is applied to the
    // node's mesh instead, and carried on to its children. Kept as long as the walk's
    // keep.
    const scene::Transform* meshPlace;
    // Where its mesh's points are in the first node's coordinates, when asked for;
    // kept as meshPlace is.
    const scene::Transform* drawing;
    // Its own mesh is shown; false for a node that does not render but holds nodes that do.
    bool renders;
    bool hasChildren;  // kept below it
};

// Called with each node and the value its parent's call gave (the walk's start for the
// first node); gives its own, which its children receive. False stops the walk.
using LayoutVisitor = std::function<bool(const LaidNode& node, std::uint64_t parentValue, std::uint64_t& value)>;

struct LayoutWalk {
    const scene::Scene* scene;
    const std::vector<bool>* placed;  // scene::PlacedNodes of the scene
    const std::vector<bool>* kept;    // KeptNodes of the scene, with the same expandPlacements
    const scene::Node* top;
    bool isRoot;            // top is the scene's root, turned to the file's Y up
    bool expandPlacements;  // a placing node holds the definition's children after its own
    bool drawings;          // work out LaidNode::drawing
    std::deque<scene::Transform>* keep;  // where the transforms handed out live
};

// By node index: whether the layout keeps the node wherever it meets it.
std::vector<bool> KeptNodes(const scene::Scene& scene, const std::vector<bool>& placed, bool expandPlacements);

// Walks the layout without holding it: memory for the depth and for the nodes of one
// family that have children, not for every node. False when the visitor stopped it.
bool WalkLayout(const LayoutWalk& walk, std::uint64_t start, const LayoutVisitor& visit);

struct NodeLayout {
    // A node of the file; the first one is the scene's root.
    struct Written {
        const scene::Node* node;
        std::vector<std::size_t> children;  // positions in nodes
        // Boxed, as most of a drawing's nodes have none and a layout holds one per node.
        scene::Boxed<scene::Transform> matrix;        // LaidNode::matrix
        const scene::Transform* meshPlace = nullptr;  // LaidNode::meshPlace, in transforms
        const scene::Transform* drawing = nullptr;    // LaidNode::drawing, in transforms
        bool renders;
    };

    std::vector<Written> nodes;
    std::deque<scene::Transform> transforms;
};

// "root.children[2].children[0]", as scene file errors name nodes: the node's own place,
// also for a node shown through a placement.
std::string PlaceOf(const scene::Scene& scene, const scene::Node& node);

// A translation, a rotation and a scale along the axes, which is all a glTF node may
// hold: no projection, and the axes stay at right angles without collapsing.
bool IsTrs(const scene::Transform& t);

// The scene's layout, held: WalkLayout's walk from the root, as a list.
// placed: scene::PlacedNodes of the scene; drawings: work out Written::drawing.
NodeLayout LayOut(const scene::Scene& scene, const std::vector<bool>& placed, bool expandPlacements, bool drawings);

}  // namespace gltf
