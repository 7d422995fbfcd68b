// Shapes as CAD programs fill them: polylines with widths as strips, SOLIDs in any order
// of their corners, and the faces no file could show left out and counted.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <string>

#include "dxf/DrawingFile.h"
#include "tests/dxf/DrawingHelpers.h"

namespace {

using Point = std::array<double, 3>;

constexpr double kPi = 3.14159265358979323846;

struct Shape {
    const char* drawing;
    const char* path;
    std::size_t faces;
    Point low;
    Point high;
    double area;       // of every face together; negative: not compared
    double tolerance;  // of the bounds and the area
};

const Shape kShapes[] = {
    // A constant width of 2 along an L: the corner mitred, the ends square.
    {"widths.dxf", "0/LWPOLYLINE W1", 2, {0, -1, 0}, {11, 5, 0}, 30, 1e-9},
    // Widths of its own at the vertex: from a point to 4 wide.
    {"widths.dxf", "0/LWPOLYLINE W2", 1, {0, 8, 0}, {10, 12, 0}, 20, 1e-9},
    // A closed POLYLINE with default widths of 1 and a thickness of 3: a frame of slabs.
    {"widths.dxf", "0/POLYLINE W3", 16, {-0.5, 19.5, 0}, {4.5, 24.5, 3}, -1, 1e-9},
    // A half circle of radius 5, 2 wide: a strip along the arc's 16 chords, each of them
    // 10 sin(pi / 32) long; its square ends lean with the first and the last chord.
    {"widths.dxf", "0/LWPOLYLINE W4", 16, {-1, 24, 0}, {11, 30, 0}, 2 * 16 * 10 * std::sin(kPi / 32), 0.1},
    // SOLID corners 1, 2, 4, 3 outline a square; in outline order they give a bow tie.
    {"solids.dxf", "0/SOLID S1", 1, {0, 0, 0}, {1, 1, 0}, 1, 1e-9},
    {"solids.dxf", "0/SOLID S2", 2, {0, 0, 0}, {1, 1, 0}, 0.5, 1e-9},
    {"solids.dxf", "0/SOLID S3", 1, {0, 0, 0}, {2, 2, 0}, 2, 1e-9},
    {"solids.dxf", "0/TRACE T1", 2, {0, 0, 0}, {1, 1, 0}, 0.5, 1e-9},
    {"solids.dxf", "0/SOLID S4", 10, {0, 0, 0}, {1, 1, 1}, -1, 1e-9},
    {"solids.dxf", "0/SOLID S5", 2, {0, 0, 0}, {4, 2, 0}, 4, 1e-9},
    // The good face of a polyface stays when its other one is twisted; a bent face stays.
    {"faults.dxf", "0/POLYLINE F4", 1, {0, 0, 0}, {1, 1, 0}, 1, 1e-9},
    {"faults.dxf", "0/3DFACE F6", 1, {0, 0, 0}, {1, 1, 1}, -1, 1e-9},
};

// Half the length of the sum of the face's edge products: its area when it is flat.
double FaceArea(const std::vector<Point>& corners) {
    Point sum{0, 0, 0};
    for (std::size_t i = 0; i < corners.size(); ++i) {
        const Point& a = corners[i];
        const Point& b = corners[(i + 1) % corners.size()];
        sum[0] += a[1] * b[2] - a[2] * b[1];
        sum[1] += a[2] * b[0] - a[0] * b[2];
        sum[2] += a[0] * b[1] - a[1] * b[0];
    }
    return std::sqrt(sum[0] * sum[0] + sum[1] * sum[1] + sum[2] * sum[2]) / 2;
}

TEST(DrawingShape, EachShapeHasItsFacesBoundsAndArea) {
    for (const Shape& shape : kShapes) {
        SCOPED_TRACE(std::string(shape.drawing) + ": " + shape.path);
        const dxf::DrawingReadResult read = dxf::ReadDrawingFile(dxftest::DrawingPath(shape.drawing));
        ASSERT_TRUE(read) << read.error.Text();
        const dxftest::Found found = dxftest::FindPath(*read.scene, shape.path);
        ASSERT_NE(found.node, nullptr);
        ASSERT_TRUE(found.node->Detail() && found.node->Detail()->mesh);
        const scene::Mesh& mesh = *found.node->Detail()->mesh;
        EXPECT_EQ(mesh.faceSizes.size(), shape.faces);
        Point low, high;
        low.fill(std::numeric_limits<double>::infinity());
        high.fill(-std::numeric_limits<double>::infinity());
        double area = 0;
        std::size_t first = 0;
        for (const std::uint32_t size : mesh.faceSizes) {
            std::vector<Point> corners;
            for (std::size_t i = first; i < first + size; ++i) {
                const double* p = &mesh.positions[3 * std::size_t{mesh.faceIndices[i]}];
                corners.push_back(found.world.Apply({p[0], p[1], p[2]}));
                for (int k = 0; k < 3; ++k) {
                    low[k] = std::min(low[k], corners.back()[k]);
                    high[k] = std::max(high[k], corners.back()[k]);
                }
            }
            area += FaceArea(corners);
            first += size;
        }
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(low[k], shape.low[k], shape.tolerance) << "axis " << k;
            EXPECT_NEAR(high[k], shape.high[k], shape.tolerance) << "axis " << k;
        }
        if (shape.area >= 0) {
            EXPECT_NEAR(area, shape.area, shape.tolerance);
        }
    }
}

}  // namespace
