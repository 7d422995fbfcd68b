#include "dxf/InsertTransform.h"

#include <cmath>

namespace dxf {
namespace {

scene::Transform Translation(Vec3 by) {
    scene::Transform t;
    t.m[12] = by.x;
    t.m[13] = by.y;
    t.m[14] = by.z;
    return t;
}

}  // namespace

scene::Transform InsertPlacement(const Entity& insert) {
    const Ocs ocs = Ocs::OfExtrusion(insert.extrusion);
    scene::Transform axes;
    const Vec3 columns[3] = {ocs.xAxis, ocs.yAxis, ocs.zAxis};
    for (int c = 0; c < 3; ++c) {
        axes.m[c * 4 + 0] = columns[c].x;
        axes.m[c * 4 + 1] = columns[c].y;
        axes.m[c * 4 + 2] = columns[c].z;
    }
    constexpr double kPi = 3.14159265358979323846;
    const double angle = insert.rotation * kPi / 180.0;
    scene::Transform rotation;
    rotation.m[0] = std::cos(angle);
    rotation.m[1] = std::sin(angle);
    rotation.m[4] = -std::sin(angle);
    rotation.m[5] = std::cos(angle);
    return axes.Then(Translation(insert.points[0])).Then(rotation);
}

scene::Transform InsertCell(const Entity& insert, Vec3 base, int row, int column) {
    scene::Transform scale;
    scale.m[0] = insert.scale.x;
    scale.m[5] = insert.scale.y;
    scale.m[10] = insert.scale.z;
    const Vec3 offset{column * insert.columnSpacing, row * insert.rowSpacing, 0};
    return Translation(offset).Then(scale).Then(Translation(-1.0 * base));
}

}  // namespace dxf
