#include "gltf/BoxProjection.h"

#include <cmath>

namespace gltf {

ProjectionPlane PlaneOf(const Point& normal) {
    const double x = std::fabs(normal[0]), y = std::fabs(normal[1]), z = std::fabs(normal[2]);
    // Ties go to the ground plane, then to the plane across X: a face at 45 degrees keeps
    // the mapping of its neighbours as long as any do.
    const int axis = z >= x && z >= y ? 2 : x >= y ? 0 : 1;
    return {axis, normal[static_cast<std::size_t>(axis)] >= 0.0};
}

std::array<double, 2> ProjectPoint(const Point& point, ProjectionPlane plane, TileSize tile) {
    const double x = point[0], y = point[1], z = point[2];
    const double sign = plane.positive ? 1.0 : -1.0;
    double across = 0.0, up = 0.0;
    switch (plane.axis) {
        case 0: across = sign * y, up = z; break;   // seen from +X, Y runs to the right
        case 1: across = -sign * x, up = z; break;  // seen from +Y, X runs to the left
        default: across = sign * x, up = y; break;  // seen from above, north is up
    }
    return {across / tile.width, -up / tile.height};
}

void ProjectFace(const std::vector<Point>& corners, TileSize tile, std::vector<float>& uvs) {
    Point normal{0.0, 0.0, 1.0};
    if (!FaceNormal(corners, normal)) normal = {0.0, 0.0, 1.0};
    const ProjectionPlane plane = PlaneOf(normal);
    // Whole tiles are taken off, the same for every corner: a repeating texture looks
    // the same, and a face far from the drawing's origin keeps the float precision of one
    // near it.
    std::array<double, 2> whole{};
    for (std::size_t i = 0; i < corners.size(); ++i) {
        const std::array<double, 2> uv = ProjectPoint(corners[i], plane, tile);
        if (i == 0) whole = {std::floor(uv[0]), std::floor(uv[1])};
        uvs.push_back(static_cast<float>(uv[0] - whole[0]));
        uvs.push_back(static_cast<float>(uv[1] - whole[1]));
    }
}

}  // namespace gltf
