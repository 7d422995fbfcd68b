#pragma once
// A node's transform as glTF states it most briefly: a translation, a rotation and a
// scale along the axes (applied scale first), where they give the transform back exactly
// to far below what a reader's 32-bit floats hold; else the 16-number matrix.
#include <array>
#include <optional>

#include "scene/NodeDetail.h"

namespace gltf {

struct Trs {
    // Copied from the transform, never recomputed: a drawing's far coordinates stay as
    // the doubles they are.
    std::array<double, 3> translation{0, 0, 0};
    std::array<double, 4> rotation{0, 0, 0, 1};  // a unit quaternion: x, y, z, w (w >= 0)
    // Negative along one axis for a mirrored transform.
    std::array<double, 3> scale{1, 1, 1};
};

// None where no translation, rotation and scale give the transform back within 1e-12
// of its largest scale: a shear, a projection, a collapsed axis, a number that is not
// finite.
std::optional<Trs> TrsOf(const scene::Transform& transform);

// translation * rotation * scale.
scene::Transform TransformOf(const Trs& trs);

}  // namespace gltf
