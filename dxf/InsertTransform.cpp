/*
 * Composes the matrices that carry a block's points to their place. Each chain is written
 * outermost step first: its last matrix acts on a point first.
 */
#include "dxf/InsertTransform.h"

namespace dxf {
namespace {

scene::Transform Translation(Vec3 by) { return scene::Transform::Translation(by.x, by.y, by.z); }

}  // namespace

scene::Transform InsertPlacement(const Entity& insert) {
    const Ocs ocs = Ocs::OfExtrusion(insert.extrusion);
    scene::Transform axes;
    const Vec3 columns[3] = {ocs.xAxis, ocs.yAxis, ocs.zAxis};
    for (int c = 0; c < 3; ++c) {
        // Columns lie four apart in m, so the z axis fills 8 to 10.
        axes.m[c * 4 + 0] = columns[c].x;
        axes.m[c * 4 + 1] = columns[c].y;
        axes.m[c * 4 + 2] = columns[c].z;
    }
    return axes.Then(Translation(insert.points[0]))
        .Then(scene::Transform::RotationZ(insert.rotation));
}

scene::Transform InsertCell(const Entity& insert, Vec3 base, int row, int column) {
    const scene::Transform scale =
        scene::Transform::Scaling(insert.scale.x, insert.scale.y, insert.scale.z);
    // Outside the scale, so spacings are not scaled: with column 2, spacing 10, scale 3 and base x
    // 1, block x 2 lands at 20 + 3 * (2 - 1) = 23.
    const Vec3 offset{column * insert.columnSpacing, row * insert.rowSpacing, 0};
    return Translation(offset).Then(scale).Then(Translation(-1.0 * base));
}

}  // namespace dxf
