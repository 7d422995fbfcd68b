// A node's transform as translation, rotation and scale where they give it back, as the
// 16-number matrix where they do not.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "ReadBack.h"
#include "SampleScenes.h"
#include "gltf/NodeTransform.h"

namespace {

using gltf::Trs;
using gltf_samples::Scale;
using gltf_samples::Translation;
using gltf_samples::Turn;
using scene::Transform;
using Json = nlohmann::json;

const double kPi = std::acos(-1.0);

// A turn by degrees about an axis of any direction (Rodrigues' formula).
Transform TurnAbout(std::array<double, 3> axis, double degrees) {
    // The axis may have any length but zero, since it is divided by that length here.
    const double length = std::sqrt(axis[0] * axis[0] + axis[1] * axis[1] + axis[2] * axis[2]);
    for (double& v : axis) v /= length;
    const double a = degrees * kPi / 180, c = std::cos(a), s = std::sin(a);
    const auto [x, y, z] = axis;
    Transform t;
    const double rows[3][3] = {{c + x * x * (1 - c), x * y * (1 - c) - z * s, x * z * (1 - c) + y * s},
                               {y * x * (1 - c) + z * s, c + y * y * (1 - c), y * z * (1 - c) - x * s},
                               {z * x * (1 - c) - y * s, z * y * (1 - c) + x * s, c + z * z * (1 - c)}};
    for (int r = 0; r < 3; ++r) {
        // The matrix is stored by columns, so row r of column k lies at k * 4 + r. Entries 12 to
        // 14 and the bottom row keep what a default Transform holds, the identity.
        for (int k = 0; k < 3; ++k) t.m[k * 4 + r] = rows[r][k];
    }
    return t;
}

// The quaternion of that turn in glTF's order: x, y, z, w.
std::array<double, 4> QuaternionAbout(std::array<double, 3> axis, double degrees) {
    const double length = std::sqrt(axis[0] * axis[0] + axis[1] * axis[1] + axis[2] * axis[2]);
    // A quaternion holds half the angle, hence 360 where TurnAbout divides by 180: 30 degrees give
    // sin 15, 0.2588, and cos 15, 0.9659.
    const double half = degrees * kPi / 360;
    std::array<double, 4> q{axis[0] / length * std::sin(half), axis[1] / length * std::sin(half),
                            axis[2] / length * std::sin(half), std::cos(half)};
    // A quaternion and its negative are the same turn, and the test compares part by part, so the
    // one with w not below 0 is chosen, as is asked of TrsOf. At 359.9999 degrees the half angle
    // is just under 180 and w is close to -1, so all four signs flip.
    if (q[3] < 0) {
        for (double& v : q) v = -v;
    }
    return q;
}

// A DXF insert's placement: its point, its extrusion's plane, its turn in that plane and
// its scales, the way the reader makes it.
Transform Insert(std::array<double, 3> at, std::array<double, 3> extrusion, double degrees, std::array<double, 3> scale) {
    // The turn that takes Z to the extrusion stands for the plane's axes: any turn does
    // for the decomposition, which only sees a rotation.
    const std::array<double, 3> axis{-extrusion[1], extrusion[0], 0};
    const double length = std::sqrt(extrusion[0] * extrusion[0] + extrusion[1] * extrusion[1] + extrusion[2] * extrusion[2]);
    // The axis is Z cross the extrusion, and the angle comes from the cosine between them. An
    // extrusion along Z makes that axis zero, which TurnAbout would divide by, so no turn is made
    // there.
    const Transform plane = axis[0] == 0 && axis[1] == 0
                                ? Transform{}
                                : TurnAbout(axis, std::acos(extrusion[2] / length) * 180 / kPi);
    // The last transform in the chain acts on a point first: it is scaled, turned in the plane,
    // tilted with the plane and then moved. That is the translation * rotation * scale order that
    // TrsOf takes apart; the two turns count as one rotation.
    return Translation(at[0], at[1], at[2]).Then(plane).Then(Turn(degrees)).Then(Scale(scale[0], scale[1], scale[2]));
}

// One transform and what TrsOf must find in it. The parts are left empty where the test does not
// insist on one of several sets that make the same matrix: a turn by 150 with X mirrored equals a
// turn by -30 with Y mirrored.
struct Case {
    const char* what;
    Transform transform;
    // Where the parts are known: the scale and the quaternion to expect.
    std::optional<std::array<double, 3>> scale;
    std::optional<std::array<double, 4>> rotation;
};

// Each transform goes through TrsOf and back through TransformOf, and the result is held against
// the matrix it began with. The parts are checked as well, since a scale that is off in its last
// digit would still compose to nearly the same matrix.
TEST(NodeTransform, TranslationRotationAndScaleGiveTheTransformBack) {
    const std::array<double, 3> tilted{0.3, -0.5, 0.8};
    // Turns near 180 degrees are hard for a quaternion taken from a matrix: at 179.99 w is only
    // about 0.00009, so a method that divides by w loses digits. The mirrored cases with given
    // parts fix which axis carries the minus sign, as Scale(2, -3, 4) is also a half turn about Z
    // with scale -2, 3, 4.
    const Case cases[] = {
        {"identity", Transform{}, std::array<double, 3>{1, 1, 1}, std::array<double, 4>{0, 0, 0, 1}},
        {"far from the origin", Translation(5123456.789012345, -4e6 - 0.001, 1234.5678901234567),
         std::array<double, 3>{1, 1, 1}, std::array<double, 4>{0, 0, 0, 1}},
        {"turn about Z, 30", Turn(30), std::array<double, 3>{1, 1, 1}, QuaternionAbout({0, 0, 1}, 30)},
        {"turn about Z, 90", Turn(90), std::array<double, 3>{1, 1, 1}, QuaternionAbout({0, 0, 1}, 90)},
        {"turn about Z, 180", Turn(180), std::array<double, 3>{1, 1, 1}, QuaternionAbout({0, 0, 1}, 180)},
        {"turn about Z, -135", Turn(-135), std::array<double, 3>{1, 1, 1}, QuaternionAbout({0, 0, 1}, -135)},
        {"turn about Z, 359.9999", Turn(359.9999), std::array<double, 3>{1, 1, 1},
         QuaternionAbout({0, 0, 1}, 359.9999)},
        {"a quarter turn about a tilted axis", TurnAbout(tilted, -90), std::array<double, 3>{1, 1, 1},
         QuaternionAbout(tilted, -90)},
        {"turn about a tilted axis", TurnAbout(tilted, 73), std::array<double, 3>{1, 1, 1},
         QuaternionAbout(tilted, 73)},
        {"turn about a tilted axis, 179.99", TurnAbout(tilted, 179.99), std::array<double, 3>{1, 1, 1},
         QuaternionAbout(tilted, 179.99)},
        {"insert on a tilted extrusion, turned and scaled", Insert({7e5, 3e6, 12}, tilted, 25, {2, 0.5, 3}),
         std::array<double, 3>{2, 0.5, 3}, std::nullopt},
        {"insert on the -Z extrusion", Insert({1, 2, 3}, {0, 0, -1}, 40, {1, 1, 1}), std::array<double, 3>{1, 1, 1},
         std::nullopt},
        {"non-uniform scale, turned", Turn(40).Then(Scale(2, 0.5, 3)), std::array<double, 3>{2, 0.5, 3},
         QuaternionAbout({0, 0, 1}, 40)},
        {"mirrored", Scale(-1, 1, 1), std::array<double, 3>{-1, 1, 1}, std::array<double, 4>{0, 0, 0, 1}},
        {"mirrored in Y, scaled", Scale(2, -3, 4), std::array<double, 3>{2, -3, 4}, std::array<double, 4>{0, 0, 0, 1}},
        {"mirrored in X, turned 30", Turn(30).Then(Scale(-2, 2, 2)), std::array<double, 3>{-2, 2, 2},
         QuaternionAbout({0, 0, 1}, 30)},
        {"mirrored, turned past a right angle", Turn(150).Then(Scale(-1, 1, 1)), std::nullopt, std::nullopt},
        {"mirrored insert on a tilted extrusion", Insert({-3, 4, 5}, tilted, -60, {-1.5, 1.5, 1.5}), std::nullopt,
         std::nullopt},
        {"everything inverted", Scale(-1, -1, -1), std::nullopt, std::nullopt},
        {"tiny and huge scale", Turn(10).Then(Scale(1e-6, 1e6, 1)), std::array<double, 3>{1e-6, 1e6, 1},
         QuaternionAbout({0, 0, 1}, 10)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<Trs> trs = gltf::TrsOf(c.transform);
        ASSERT_TRUE(trs);
        const Transform back = gltf::TransformOf(*trs);
        // Entries 0 to 11 are the three axis columns, where rounding grows with the scale. The
        // tolerance follows the largest one: 1e-12 while no scale exceeds 1, 1e-6 for the case
        // with 1e6.
        for (std::size_t k = 0; k < 12; ++k) {
            EXPECT_NEAR(back.m[k], c.transform.m[k], 1e-12 * std::max({1.0, std::fabs(trs->scale[0]),
                                                                        std::fabs(trs->scale[1]),
                                                                        std::fabs(trs->scale[2])}))
                << k;
        }
        for (std::size_t k = 0; k < 3; ++k) EXPECT_EQ(trs->translation[k], c.transform.m[12 + k]) << "exact";
        const auto& q = trs->rotation;
        EXPECT_NEAR(q[0] * q[0] + q[1] * q[1] + q[2] * q[2] + q[3] * q[3], 1, 1e-15);
        EXPECT_GE(q[3], 0);
        if (c.scale) {
            // The length of a turned column can round to 1.9999999999999998 where 2 was put in,
            // and this comparison is exact, so TrsOf must not hand out such a length.
            EXPECT_EQ(trs->scale, *c.scale) << "the scale given, to the last digit";
        }
        if (c.rotation) {
            for (std::size_t k = 0; k < 4; ++k) EXPECT_NEAR(q[k], (*c.rotation)[k], 1e-15) << k;
        }
    }
}

// A 0 of the matrix must come back as 0, so an exact quarter turn keeps its matrix.
TEST(NodeTransform, WhatNoTranslationRotationAndScaleGiveBackKeepsItsMatrix) {
    Transform shear;
    // Entry 4 is what Y adds to x, so the X and Y columns are no longer at right angles, which no
    // rotation after a scale can give.
    shear.m[4] = 0.5;
    Transform slightShear;
    slightShear.m[4] = 1e-9;
    Transform projection;
    // Entry 3 is in the bottom row, which stays 0 0 0 1 in whatever translation, rotation and
    // scale compose to.
    projection.m[3] = 0.1;
    Transform infinite = Translation(INFINITY, 0, 0);
    // A scale of 0 leaves a column without a direction to take a rotation from. The exact quarter
    // turn is a true rotation, but its quaternion holds the square root of one half, which a
    // double only approximates, so its zeros can come back as about 2e-16.
    const std::pair<const char*, Transform> cases[] = {
        {"shear", shear},
        {"a shear of 1e-9", Translation(1, 2, 3).Then(slightShear)},
        {"a non-uniform scale, then a turn", Turn(30).Then(Scale(2, 1, 1)).Then(Turn(45))},
        {"projection", projection},
        {"collapsed axis", Scale(1, 0, 1)},
        {"an exact quarter turn, Z up to Y up", Transform{{1, 0, 0, 0, 0, 0, -1, 0, 0, 1, 0, 0, 0, 0, 0, 1}}},
        {"not finite", infinite},
    };
    for (const auto& [what, transform] : cases) EXPECT_FALSE(gltf::TrsOf(transform)) << what;
}

// What the file says for each node, and where a glTF reader composing translation,
// rotation and scale puts every vertex: where the scene's matrices put it.
TEST(NodeTransform, TheFileStatesTheShortestPartsAndEveryVertexStaysInPlace) {
    scene::Scene scene;
    const std::pair<const char*, Transform> nodes[] = {
        {"Moved", Translation(5123456.75, -4e6, 12.5)},
        {"Turned", Translation(1, 2, 0).Then(Turn(90))},
        {"Mirrored", Translation(3, 0, 0).Then(Scale(-1, 1, 1))},
        {"Tilted", Insert({7e5, 3e6, 12}, {0.3, -0.5, 0.8}, 25, {2, 0.5, 3})},
        {"Slightly sheared", [] {
             Transform t = Translation(0, 9, 0);
             t.m[4] = 1e-9;
             return t;
         }()},
    };
    for (const auto& [name, transform] : nodes) {
        gltf_samples::WithTransform(gltf_samples::WithMesh(scene.Root().AddChild(name).WithWire(9, 9, 9),
                                                           gltf_samples::Square()),
                                    transform);
    }
    const gltf_samples::ReadBack back =
        gltf_samples::WriteAndRead(scene, gltf::Container::Binary, {gltf::Merge::None});
    const auto keys = [&](const char* name) {
        std::string found;
        for (const char* key : {"translation", "rotation", "scale", "matrix"}) {
            if (back.json["nodes"][back.NodeNamed(name)].contains(key)) found += std::string(found.empty() ? "" : " ") + key;
        }
        return found;
    };
    EXPECT_TRUE(back.json["nodes"][0].contains("matrix")) << "the root's exact quarter turn from Z up to Y up";
    EXPECT_EQ(keys("Turned"), "translation rotation");
    EXPECT_EQ(keys("Mirrored"), "translation scale");
    EXPECT_EQ(back.json["nodes"][back.NodeNamed("Mirrored")]["scale"], Json::array({-1, 1, 1}));
    EXPECT_EQ(keys("Tilted"), "translation rotation scale");
    EXPECT_EQ(keys("Slightly sheared"), "matrix");
    // Each mesh's vertices sit near its node's origin; the node's translation holds the
    // rest in full.
    const Json& moved = back.json["nodes"][back.NodeNamed("Moved")];
    EXPECT_EQ(keys("Moved"), "translation");
    EXPECT_NEAR(moved["translation"][0].get<double>(), 5123456.75, 1);
    for (const char* name : {"Moved", "Turned", "Mirrored", "Tilted", "Slightly sheared"}) {
        SCOPED_TRACE(name);
        const scene::Node* node = nullptr;
        for (const scene::Node* child : scene.Root().Children()) {
            if (child->Name() == name) node = child;
        }
        std::vector<gltf_samples::Vec3> expected;
        // The drawing has Z up and glTF has Y up: x, y, z becomes x, z, -y, so 1, 2, 3 is expected
        // at 1, 3, -2.
        for (const auto& p : gltf_samples::DrawingWorldPositions(*node)) expected.push_back({p[0], p[2], -p[1]});
        const std::vector<gltf_samples::Vec3> written = back.WorldPositions(back.NodeNamed(name));
        ASSERT_EQ(written.size(), expected.size());
        for (std::size_t i = 0; i < written.size(); ++i) {
            // A float near 5123456 has steps of 0.5, so a vertex stored with its full coordinates
            // could be off by 0.25. Small offsets in the vertices and the large part in the node's
            // translation are what can meet 1e-6.
            for (std::size_t k = 0; k < 3; ++k) EXPECT_NEAR(written[i][k], expected[i][k], 1e-6) << i << " " << k;
        }
    }
}

}  // namespace
