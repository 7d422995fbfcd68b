#pragma once
// Texture coordinates by box projection: a face is mapped on the axis plane its normal
// points along most, and u and v are the metres along that plane divided by the width and
// height of one tile of the texture, so that tiles have their real size on every face,
// however long it is. The corners are taken in the drawing's own coordinates (Z up), so
// a face gets the same coordinates wherever and however often a file places it.
#include <vector>

#include "gltf/Polygon.h"

namespace gltf {

struct TileSize {
    double width = 1.0;
    double height = 1.0;
};

// The plane a face is mapped on: the axis its normal points along most, and whether it
// points the axis's way or against it.
struct ProjectionPlane {
    int axis = 2;
    bool positive = true;
};

ProjectionPlane PlaneOf(const Point& normal);

// u and v of a point of a face mapped on plane, the point in metres. Seen from the side
// the normal points to, u runs to the right and v downwards, as an image's rows do, so
// the texture shows upright and unmirrored on walls.
std::array<double, 2> ProjectPoint(const Point& point, ProjectionPlane plane, TileSize tile);

// u and v of each corner of a face, one pair after the other, appended to uvs; the
// corners in metres. A face without a normal (no area) is mapped on the ground plane.
// The face's coordinates are shifted by whole tiles so that its first corner lies in the
// first tile: the same look, in floats as precise far from the origin as near it.
void ProjectFace(const std::vector<Point>& corners, TileSize tile, std::vector<float>& uvs);

}  // namespace gltf
