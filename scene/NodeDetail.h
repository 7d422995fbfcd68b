#pragma once
// What a node carries beyond what the plug-in sees: its place, its mesh and where it came
// from in a drawing. Nodes read from a scene file without these keys have none, and most
// nodes of a large scene never pay for them.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "host/HostTypes.h"
#include "scene/Boxed.h"
#include "scene/Mesh.h"
#include "scene/NameTable.h"

namespace scene {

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

// Where a node came from in a CAD drawing. The layer's name is kept once in the scene's
// names, the handle in the room of a pointer (Scene::Origin makes one from texts).
class DrawingOrigin {
public:
    DrawingOrigin() = default;
    DrawingOrigin(int aci, KeptName layer, DrawingHandle handle, std::optional<PackedColor> trueColor)
        : aci(aci), trueColor(trueColor), handleKind_(handle.GetKind()), layer_(layer), handle_(handle.GetValue()) {}

    int aci = 0;  // the resolved ACI number, 1 to 255
    std::optional<PackedColor> trueColor;

    const std::string& Layer() const { return layer_.Text(); }
    // Empty when the entity had none.
    std::string Handle() const { return DrawingHandle(handle_, handleKind_).Text(); }
    bool HasHandle() const { return handleKind_ != DrawingHandle::Kind::None; }
    void SetLayer(KeptName layer) { layer_ = layer; }
    void SetHandle(DrawingHandle handle) {
        handle_ = handle.GetValue();
        handleKind_ = handle.GetKind();
    }

private:
    // Right behind trueColor, in room that would be padding.
    DrawingHandle::Kind handleKind_ = DrawingHandle::Kind::None;
    KeptName layer_;
    DrawingHandle::Value handle_{0};
};

struct NodeDetail {
    // Most nodes of a drawing, its surfaces, have none.
    Boxed<Transform> transform;
    // Shared by the nodes of one block entity that its inserts place.
    MeshRef mesh;
    std::optional<DrawingOrigin> origin;
    // The block whose entities are this node's children: set on an insert, or on each
    // cell of a multiple insert. Nodes placing the same block hold the same geometry, which
    // a writer may keep once.
    std::optional<std::string> placesBlock;
};

}  // namespace scene
