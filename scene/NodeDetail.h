#pragma once
// What a node carries beyond what the plug-in sees: its place, its mesh and where it came
// from in a drawing. Nodes read from a scene file without these keys have none, and most
// nodes of a large scene never pay for them.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "host/HostTypes.h"
#include "scene/Boxed.h"
#include "scene/Shared.h"

namespace scene {

class Node;

// An affine transform as a 4x4 matrix in column-major order (the element of row r and
// column c at [c * 4 + r]), mapping the node's coordinates into its parent's.
struct Transform {
    std::array<double, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    static Transform Translation(double x, double y, double z);
    static Transform Scaling(double x, double y, double z);
    // Counter-clockwise about the Z axis, seen from above.
    static Transform RotationZ(double degrees);

    bool IsIdentity() const { return m == Transform{}.m; }
    // this * other: other applied first.
    Transform Then(const Transform& other) const;
    std::array<double, 3> Apply(const std::array<double, 3>& point) const;
};

// A polygon mesh in the node's own coordinates. Faces are polygons of three or more
// vertex indices each, listed one after another: face f takes faceSizes[f] indices.
struct Mesh {
    std::vector<double> positions;  // x, y, z per vertex
    std::vector<std::uint32_t> faceIndices;
    std::vector<std::uint32_t> faceSizes;

    std::size_t VertexCount() const { return positions.size() / 3; }
    bool Empty() const { return faceSizes.empty(); }
};

// Where a node came from in a CAD drawing.
struct DrawingOrigin {
    int aci = 0;  // the resolved ACI number, 1 to 255
    std::string layer;
    std::string handle;
    std::optional<PackedColor> trueColor;
};

// What makes a mesh one a scene file cannot hold: positions not in threes, a face of
// fewer than 3 indices or an index past the positions. False when there is none; else
// place (".positions", ".faces[3][1]") and text say it.
bool FindMeshProblem(const Mesh& mesh, std::string& place, std::string& text);

struct NodeDetail {
    // Most nodes of a drawing, its surfaces, have none.
    Boxed<Transform> transform;
    // Shared by the nodes of one block entity that its inserts place.
    Shared<Mesh> mesh;
    std::optional<DrawingOrigin> origin;
    // The block definition this node places: an insert, or each cell of a multiple
    // insert. The definition's children are shown below this node, after its own, as if
    // they were its own; the definition itself is shown only where nodes place it. Its
    // name is the block's.
    const Node* placesBlock = nullptr;
};

}  // namespace scene
