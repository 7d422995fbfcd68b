/*
 * Checks that FaceNormal finds the unit normal of a face or refuses the face, and that Triangulate
 * turns the corners into index triples that face along that normal. FaceNormal runs first, as its
 * result is handed to Triangulate with a scratch object and the index list to fill. The expected
 * values come from cross products and a flat area formula kept apart from the code under test.
 * Simple polygons must fit in count, direction and total area; outlines that cross themselves only
 * in direction and in a count between one triangle and an upper limit.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "gltf/Polygon.h"

namespace {

using gltf::Point;

// The normal of triangle a, b, c by the right-hand rule, as long as twice the triangle's area: 0 0
// 0, 1 0 0, 0 1 0 gives 0 0 1.
Point Cross(const Point& a, const Point& b, const Point& c) {
    const Point u{b[0] - a[0], b[1] - a[1], b[2] - a[2]};
    const Point v{c[0] - a[0], c[1] - a[1], c[2] - a[2]};
    return {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
}

double Dot(const Point& a, const Point& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

// Planar corners in the XY plane, lifted into a slanted plane and moved far out, so the
// cases also cover faces that do not face an axis.
std::vector<Point> Placed(const std::vector<std::array<double, 2>>& flat, bool slanted, double offset) {
    std::vector<Point> corners;
    for (const auto& p : flat) {
        // The direction 0, 0.6, 0.8 has length 1, so slanting keeps lengths and areas, and
        // FlatArea still gives the expected value for the lifted corners.
        corners.push_back(slanted ? Point{offset + p[0], offset + 0.6 * p[1], offset + 0.8 * p[1]}
                                  : Point{offset + p[0], offset + p[1], offset});
    }
    return corners;
}

double FlatArea(const std::vector<std::array<double, 2>>& flat) {
    double twice = 0;
    for (std::size_t i = 0; i < flat.size(); ++i) {
        const auto& p = flat[i];
        const auto& q = flat[(i + 1) % flat.size()];
        // Each edge adds twice the signed area it spans with the origin, the last one closing the
        // ring: the unit square gives 0 + 1 + 1 + 0, so 1 after halving. A clockwise ring sums
        // below 0, hence the absolute value.
        twice += p[0] * q[1] - q[0] * p[1];
    }
    return std::fabs(twice) / 2;
}

struct PolygonCase {
    const char* name;
    std::vector<std::array<double, 2>> corners;
    // Two fewer than the corners, except for the square with midpoints: a corner on a straight
    // edge can be left out, so its 6 corners give 3.
    std::size_t triangles;
};

TEST(Triangulate, SimplePolygonsAreCoveredOnceAndTurnWithTheirNormal) {
    // In the dart a plain fan from 0, 0 fails: its first triangle, 0 0, 1 1, 2 0, lies outside the
    // shape and turns the other way. The same dart listed from its reflex corner checks that the
    // result does not hang on where the list begins.
    const PolygonCase cases[] = {
        {"triangle", {{0, 0}, {1, 0}, {0, 1}}, 1},
        {"square", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, 2},
        {"clockwise square", {{0, 0}, {0, 1}, {1, 1}, {1, 0}}, 2},
        {"convex pentagon", {{0, 0}, {2, 0}, {3, 1}, {1, 2}, {-1, 1}}, 3},
        {"dart", {{0, 0}, {1, 1}, {2, 0}, {1, 3}}, 2},
        {"dart from its reflex corner", {{1, 1}, {2, 0}, {1, 3}, {0, 0}}, 2},
        {"L", {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}, 4},
        {"comb", {{0, 0}, {5, 0}, {5, 3}, {4, 3}, {4, 1}, {3, 1}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}}, 10},
        {"square with midpoints", {{0, 0}, {1, 0}, {2, 0}, {2, 2}, {1, 2}, {0, 2}}, 3},
        {"spiral", {{0, 0}, {6, 0}, {6, 6}, {1, 6}, {1, 2}, {4, 2}, {4, 4}, {3, 4}, {3, 3}, {2, 3}, {2, 5}, {5, 5}, {5, 1}, {0, 1}}, 12},
    };
    for (const PolygonCase& c : cases) {
        for (bool slanted : {false, true}) {
            for (double offset : {0.0, 1e6}) {
                const std::string label = std::string(c.name) + (slanted ? ", slanted" : "") +
                                          (offset != 0 ? ", far out" : "");
                const std::vector<Point> corners = Placed(c.corners, slanted, offset);
                Point normal{};
                ASSERT_TRUE(gltf::FaceNormal(corners, normal)) << label;
                gltf::TriangulationScratch scratch;
                std::vector<std::uint32_t> triangles;
                gltf::Triangulate(corners, normal, scratch, triangles);
                ASSERT_EQ(triangles.size(), 3 * c.triangles) << label;
                double area = 0;
                for (std::size_t t = 0; t < triangles.size(); t += 3) {
                    for (std::size_t k = 0; k < 3; ++k) ASSERT_LT(triangles[t + k], corners.size()) << label;
                    const Point cross = Cross(corners[triangles[t]], corners[triangles[t + 1]], corners[triangles[t + 2]]);
                    EXPECT_GT(Dot(cross, normal), 0) << label << ", triangle " << t / 3;
                    // The cross product is twice the area long and the normal has length 1, so
                    // half their dot product is the triangle's area. As no triangle may count
                    // negative, an overlap shows in the sum unless a gap of the same size hides
                    // it.
                    area += Dot(cross, normal) / 2;
                }
                const double expected = FlatArea(c.corners);
                EXPECT_NEAR(area, expected, 1e-6 * expected + (offset != 0 ? 1e-3 : 0)) << label;
            }
        }
    }
}

TEST(FaceNormal, FollowsTheCornerOrderAndRefusesFacesWithoutArea) {
    struct Case {
        const char* name;
        std::vector<Point> corners;
        bool hasArea;
        Point normal;
    };
    const double nan = std::nan("");
    // Size alone must not decide: the tiny triangle has a cross product of only 1e-18 and is
    // accepted, while the sliver has 1e-3 and is refused, because its rise of 1e-9 is nothing
    // against a length of 2e6.
    const Case cases[] = {
        {"counter-clockwise", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, true, {0, 0, 1}},
        {"clockwise", {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}}, true, {0, 0, -1}},
        {"standing", {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}}, true, {0, -1, 0}},
        {"tiny but sound", {{0, 0, 0}, {1e-9, 0, 0}, {0, 1e-9, 0}}, true, {0, 0, 1}},
        {"on a line", {{0, 0, 0}, {1, 1, 1}, {3, 3, 3}}, false, {}},
        {"one point", {{2, 2, 2}, {2, 2, 2}, {2, 2, 2}}, false, {}},
        {"back and forth", {{0, 0, 0}, {1, 0, 0}, {0, 0, 0}, {1, 0, 0}}, false, {}},
        {"sliver", {{0, 0, 0}, {1e6, 0, 0}, {2e6, 1e-9, 0}}, false, {}},
        {"not a number", {{0, 0, 0}, {1, 0, 0}, {nan, 1, 0}}, false, {}},
        {"infinite", {{0, 0, 0}, {1, 0, 0}, {0, HUGE_VAL, 0}}, false, {}},
    };
    for (const Case& c : cases) {
        Point normal{};
        EXPECT_EQ(gltf::FaceNormal(c.corners, normal), c.hasArea) << c.name;
        if (!c.hasArea) continue;
        for (std::size_t k = 0; k < 3; ++k) EXPECT_NEAR(normal[k], c.normal[k], 1e-12) << c.name;
    }
}

TEST(Triangulate, PolygonsThatCrossThemselvesEndWithTrianglesThatTurnTheRightWay) {
    // The two halves of the bow tie cancel out, so without the tail it would have no net area to
    // take a normal from; with it the net area is 1.
    const std::vector<std::vector<Point>> polygons = {
        {{0, 0, 0}, {2, 2, 0}, {2, 0, 0}, {0, 2, 0}, {-1, 1, 0}},                  // bow tie with a tail
        {{0, 0, 0}, {4, 1, 0}, {1, 3, 0}, {1, -1, 0}, {4, 2, 0}},                  // star
        {{0, 0, 0}, {3, 0, 0}, {3, 3, 0}, {0, 3, 0}, {0, 0, 0}, {1, 1, 0}, {1, 2, 0}, {2, 2, 0}, {2, 1, 0}, {1, 1, 0}},  // square with a hole on a bridge
    };
    for (std::size_t i = 0; i < polygons.size(); ++i) {
        Point normal{};
        ASSERT_TRUE(gltf::FaceNormal(polygons[i], normal)) << i;
        gltf::TriangulationScratch scratch;
        std::vector<std::uint32_t> triangles;
        gltf::Triangulate(polygons[i], normal, scratch, triangles);
        EXPECT_FALSE(triangles.empty()) << i;
        // The limit is that of a simple polygon: the 10 corners of the bridged square allow at
        // most 8 triangles.
        EXPECT_LE(triangles.size(), 3 * (polygons[i].size() - 2)) << i;
        for (std::size_t t = 0; t < triangles.size(); t += 3) {
            const Point cross =
                Cross(polygons[i][triangles[t]], polygons[i][triangles[t + 1]], polygons[i][triangles[t + 2]]);
            EXPECT_GT(Dot(cross, normal), 0) << i << ", triangle " << t / 3;
        }
    }
}

}  // namespace
