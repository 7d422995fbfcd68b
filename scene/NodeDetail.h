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

// A true colour or none, in the room of one colour: a PackedColor's top byte is zero, so
// the top byte tells whether there is one. Read and written as an std::optional is.
class OptionalColour {
public:
    OptionalColour() = default;
    OptionalColour(std::nullopt_t) {}  // NOLINT: as optional converts
    OptionalColour(PackedColor colour) : bits_(kHas | (colour & kColour)) {}  // NOLINT: as optional converts
    OptionalColour(const std::optional<PackedColor>& colour)  // NOLINT: as optional converts
        : bits_(colour ? kHas | (*colour & kColour) : 0) {}

    bool has_value() const { return bits_ != 0; }
    explicit operator bool() const { return has_value(); }
    PackedColor operator*() const { return bits_ & kColour; }
    PackedColor value_or(PackedColor otherwise) const { return has_value() ? **this : otherwise; }
    void reset() { bits_ = 0; }

    friend bool operator==(OptionalColour a, OptionalColour b) { return a.bits_ == b.bits_; }
    friend bool operator!=(OptionalColour a, OptionalColour b) { return a.bits_ != b.bits_; }

private:
    static constexpr std::uint32_t kHas = 0x01000000u;
    static constexpr std::uint32_t kColour = 0x00FFFFFFu;
    std::uint32_t bits_ = 0;
};

// Where a node came from in a CAD drawing. The layer's name is kept once in the scene's
// names, the handle in the room of a pointer (Scene::Origin makes one from texts); a
// drawing has one for each entity, so it is kept in 24 bytes.
class DrawingOrigin {
public:
    DrawingOrigin() = default;
    DrawingOrigin(int aci, KeptName layer, DrawingHandle handle, std::optional<PackedColor> trueColor)
        : layer_(layer),
          handle_(handle.GetValue()),
          trueColor(trueColor),
          aci(static_cast<std::uint8_t>(aci)),
          handleKind_(handle.GetKind()) {}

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
    // In this order, so that the small members below share one word with each other.
    KeptName layer_;
    DrawingHandle::Value handle_{0};

public:
    OptionalColour trueColor;
    std::uint8_t aci = 0;  // the resolved ACI number, 1 to 255

private:
    friend class OptionalOrigin;
    DrawingHandle::Kind handleKind_ = DrawingHandle::Kind::None;
    bool present_ = true;  // false in an OptionalOrigin that holds none
};

// A node's drawing origin or none, read and written as an std::optional is; whether
// there is one is kept in the origin's own spare room.
class OptionalOrigin {
public:
    OptionalOrigin() { origin_.present_ = false; }
    OptionalOrigin(const DrawingOrigin& origin) : origin_(origin) { origin_.present_ = true; }  // NOLINT: as optional
    OptionalOrigin& operator=(const DrawingOrigin& origin) {
        origin_ = origin;
        origin_.present_ = true;
        return *this;
    }

    DrawingOrigin& emplace() {
        *this = DrawingOrigin();
        return origin_;
    }
    void reset() { *this = OptionalOrigin(); }
    bool has_value() const { return origin_.present_; }
    explicit operator bool() const { return has_value(); }
    DrawingOrigin& operator*() { return origin_; }
    const DrawingOrigin& operator*() const { return origin_; }
    DrawingOrigin* operator->() { return &origin_; }
    const DrawingOrigin* operator->() const { return &origin_; }

private:
    DrawingOrigin origin_;
};

struct NodeDetail {
    // Most nodes of a drawing, its surfaces, have none.
    Boxed<Transform> transform;
    // Shared by the nodes of one block entity that its inserts place.
    MeshRef mesh;
    OptionalOrigin origin;
    // The block definition this node places: an insert, or each cell of a multiple
    // insert. The definition's children are shown below this node, after its own, as if
    // they were its own; the definition itself is shown only where nodes place it. Its
    // name is the block's.
    const Node* placesBlock = nullptr;
};

}  // namespace scene
