#pragma once
// Flat faces of a polygon mesh as a viewer wants them: one normal and triangles.
#include <array>
#include <cstdint>
#include <vector>

namespace gltf {

using Point = std::array<double, 3>;

// The unit normal of a polygon by the right-hand rule over its corner order, taken over
// every edge so that a slightly bent face still gets a fair one. False when the polygon
// has no area (or a corner is not finite): a degenerate face.
bool FaceNormal(const std::vector<Point>& corners, Point& normal);
// The same for a triangle, which most faces are, in fewer steps.
bool TriangleNormal(const Point& a, const Point& b, const Point& c, Point& normal);

// Reusable working memory, so that meshes of many faces triangulate without allocating.
struct TriangulationScratch {
    std::vector<std::array<double, 2>> flat;
    std::vector<std::uint32_t> remaining;
};

// Triangles over the corners (indices 0 to corners.size() - 1, three per triangle),
// appended to triangles, turning as the corners do around normal. Convex polygons take a
// fan; others are cut ear by ear. Triangles without area are left out.
void Triangulate(const std::vector<Point>& corners, const Point& normal,
                 TriangulationScratch& scratch, std::vector<std::uint32_t>& triangles);

}  // namespace gltf
