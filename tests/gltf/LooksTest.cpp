// Looks in glTF: the material fields of each look; and the box projection that gives a
// texture's tiles their size in metres on every face.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "ReadBack.h"
#include "SampleScenes.h"
#include "gltf/BoxProjection.h"

namespace gltf {
namespace {

using gltf_samples::ReadBack;

// The glTF material a scene of one square with this look writes.
nlohmann::json MaterialOf(const scene::MaterialLook& look) {
    scene::Scene scene;
    scene::Material& material = scene.AddMaterial("M");
    material.SetLook(look);
    gltf_samples::WithMesh(scene.Root().AddChild("Face").WithMaterial(&material), gltf_samples::Square());
    const ReadBack file = gltf_samples::WriteAndRead(scene, Container::Binary);
    return file.json["materials"][0];
}

TEST(MaterialLooks, EachLookGivesItsGltfFields) {
    scene::MaterialLook plain;
    scene::MaterialLook glass;
    glass.color = scene::Rgb(255, 255, 255);
    glass.opacity = 0.3;
    scene::MaterialLook opaque = glass;
    opaque.opacity = 1.0;
    scene::MaterialLook clear;
    clear.opacity = 0.5;
    scene::MaterialLook lamp;
    lamp.emissive = scene::Rgb(255, 0, 0);
    scene::MaterialLook oneSided;
    oneSided.doubleSided = false;
    using nlohmann::json;
    const json rough = {{"metallicFactor", 0.0}, {"roughnessFactor", 1.0}};
    const struct {
        const char* what;
        const scene::MaterialLook& look;
        json expected;
    } cases[] = {
        {"no look: not metal, rough, both sides", plain,
         {{"name", "M"}, {"pbrMetallicRoughness", rough}, {"doubleSided", true}}},
        {"opacity below 1 blends, as the base colour's alpha", glass,
         {{"name", "M"},
          {"pbrMetallicRoughness", {{"baseColorFactor", {1.0, 1.0, 1.0, 0.3}}, {"metallicFactor", 0.0}, {"roughnessFactor", 1.0}}},
          {"alphaMode", "BLEND"},
          {"doubleSided", true}}},
        {"opacity 1 stays opaque", opaque,
         {{"name", "M"},
          {"pbrMetallicRoughness", {{"baseColorFactor", {1.0, 1.0, 1.0, 1.0}}, {"metallicFactor", 0.0}, {"roughnessFactor", 1.0}}},
          {"doubleSided", true}}},
        {"opacity without a colour is white's", clear,
         {{"name", "M"},
          {"pbrMetallicRoughness", {{"baseColorFactor", {1.0, 1.0, 1.0, 0.5}}, {"metallicFactor", 0.0}, {"roughnessFactor", 1.0}}},
          {"alphaMode", "BLEND"},
          {"doubleSided", true}}},
        {"a lamp's light", lamp,
         {{"name", "M"}, {"pbrMetallicRoughness", rough}, {"emissiveFactor", {1.0, 0.0, 0.0}}, {"doubleSided", true}}},
        {"one side only", oneSided, {{"name", "M"}, {"pbrMetallicRoughness", rough}, {"doubleSided", false}}},
    };
    for (const auto& c : cases) EXPECT_EQ(MaterialOf(c.look), c.expected) << c.what;
}

// The extent of u and of v over a mesh's coordinates.
std::array<float, 2> Spans(const std::vector<float>& uvs) {
    float low[2] = {INFINITY, INFINITY}, high[2] = {-INFINITY, -INFINITY};
    for (std::size_t i = 0; i < uvs.size(); ++i) {
        low[i % 2] = std::min(low[i % 2], uvs[i]);
        high[i % 2] = std::max(high[i % 2], uvs[i]);
    }
    return {high[0] - low[0], high[1] - low[1]};
}

TEST(BoxProjection, TilesHaveTheirSizeInMetresOnEveryFace) {
    // A wall 3 m long and 3 m high in each axis plane, a floor, and a sloping roof.
    const std::vector<std::vector<Point>> faces = {
        {{0, 0, 0}, {3, 0, 0}, {3, 0, 3}, {0, 0, 3}},        // facing -Y
        {{0, 0, 0}, {0, 3, 0}, {0, 3, 3}, {0, 0, 3}},        // facing +X... turned either way
        {{0, 0, 0}, {3, 0, 0}, {3, 3, 0}, {0, 3, 0}},        // the ground
        {{0, 0, 0}, {3, 0, 0}, {3, 2, 1}, {0, 2, 1}},        // a roof rising to the north
    };
    const struct {
        TileSize tile;
        std::array<float, 2> wall;
    } cases[] = {{{1, 1}, {3, 3}}, {{0.5, 0.25}, {6, 12}}, {{3, 3}, {1, 1}}};
    for (const auto& c : cases) {
        for (std::size_t f = 0; f < 3; ++f) {
            std::vector<float> uvs;
            ProjectFace(faces[f], c.tile, uvs);
            EXPECT_EQ(Spans(uvs), c.wall) << "face " << f << ", tile " << c.tile.width << " x " << c.tile.height;
        }
    }
    // The roof is mapped on the ground, where it spans 3 m by 2 m.
    std::vector<float> roof;
    ProjectFace(faces[3], {1, 1}, roof);
    EXPECT_EQ(Spans(roof), (std::array<float, 2>{3, 2}));
}

TEST(BoxProjection, ShowsTheTextureUprightFromTheSideTheFaceTurnsTo) {
    const struct {
        Point normal;
        Point right;  // seen from the normal's side, with Z up (from the south for the ground)
    } cases[] = {
        {{1, 0, 0}, {0, 1, 0}}, {{-1, 0, 0}, {0, -1, 0}}, {{0, 1, 0}, {-1, 0, 0}},
        {{0, -1, 0}, {1, 0, 0}}, {{0, 0, 1}, {1, 0, 0}},
    };
    for (const auto& c : cases) {
        const ProjectionPlane plane = PlaneOf(c.normal);
        const auto origin = ProjectPoint({0, 0, 0}, plane, {1, 1});
        const auto right = ProjectPoint(c.right, plane, {1, 1});
        EXPECT_EQ(right[0] - origin[0], 1.0) << c.normal[0] << c.normal[1] << c.normal[2];
        if (c.normal[2] == 0) {
            EXPECT_EQ(ProjectPoint({0, 0, 1}, plane, {1, 1})[1], -1.0) << "v runs down the image";
        }
    }
}

TEST(BoxProjection, FarFromTheOriginAFaceKeepsItsPrecision) {
    std::vector<float> near, far;
    ProjectFace({{0.1, 0, 0}, {0.35, 0, 0}, {0.35, 0, 0.2}}, {0.5, 0.25}, near);
    ProjectFace({{500000.1, 0, 0}, {500000.35, 0, 0}, {500000.35, 0, 0.2}}, {0.5, 0.25}, far);
    ASSERT_EQ(near.size(), far.size());
    for (std::size_t i = 0; i < near.size(); ++i) EXPECT_NEAR(near[i], far[i], 1e-6) << i;
}



}  // namespace
}  // namespace gltf
