#pragma once
// Which nodes of a scene a glTF file holds, in which order, and with which transforms.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "scene/Boxed.h"
#include "scene/NodeDetail.h"
#include "scene/Scene.h"

namespace gltf {

struct NodeLayout {
    // Every node of the scene, parents before their children and siblings in order.
    struct Visit {
        const scene::Node* node;
        std::size_t parent;    // kNoParent for the root
        std::size_t position;  // among the parent's children, or its definition's
        // Reached through a placement: a child of the definition the parent places.
        bool throughPlacement = false;
    };
    static constexpr std::size_t kNoParent = static_cast<std::size_t>(-1);

    // A node of the file; the first one is the scene's root.
    struct Written {
        std::size_t visit;
        std::vector<std::size_t> children;  // positions in nodes
        // The node's transform as the file states it; none for the identity. Boxed, as
        // most of a drawing's nodes have none and a layout holds one per node.
        scene::Boxed<scene::Transform> matrix;
        // A transform the file cannot state as a node's (a shear): it is applied to the
        // node's mesh instead, and carried on to its children.
        scene::Boxed<scene::Transform> meshPlace;
        // Its own mesh is shown; false for a node that does not render but holds nodes
        // that do.
        bool renders;
    };

    std::vector<Visit> visits;
    std::vector<Written> nodes;
    const scene::Node* sceneRoot = nullptr;

    // "root.children[2].children[0]", as scene file errors name nodes.
    std::string PlaceOf(std::size_t visit) const;
};

// A translation, a rotation and a scale along the axes, which is all a glTF node may
// hold: no projection, and the axes stay at right angles without collapsing.
bool IsTrs(const scene::Transform& t);

// A node that does not render is left out with its subtree, unless nodes below it render:
// then it stays as a plain transform node. The root is turned from the drawing's Z up
// to glTF's Y up. Nodes that others place are left out where they stand; a node that
// places one holds the definition's children after its own when placements are
// expanded, and only its own otherwise.
// placed: scene::PlacedNodes of the scene.
NodeLayout LayOut(const scene::Scene& scene, const std::vector<bool>& placed, bool expandPlacements);

// The children of a definition as one placement shows them, in the definition's own
// coordinates: its first node stands for the definition, which shows nothing itself.
// Placements below it are not expanded.
NodeLayout LayOutDefinition(const scene::Scene& scene, const std::vector<bool>& placed,
                            const scene::Node& definition);

}  // namespace gltf
