// Looks in glTF: the material fields of each look, the images embedded once each, and
// texture coordinates that give tiles their size in metres wherever a face is placed.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "ReadBack.h"
#include "SampleScenes.h"
#include "gltf/BoxProjection.h"
#include "gltf/MaterialLooks.h"
#include "tests/support/TestImages.h"

namespace gltf {
namespace {

using nlohmann::ordered_json;
using gltf_samples::ReadBack;

TEST(MaterialLooks, EachLookGivesItsGltfFields) {
    scene::MaterialLook plain;
    scene::MaterialLook glass;
    glass.color = scene::Rgb(255, 255, 255);
    glass.opacity = 0.3;
    scene::MaterialLook opaque = glass;
    opaque.opacity = 1.0;
    scene::MaterialLook brick;
    brick.color = scene::Rgb(156, 74, 54);
    brick.texture = scene::MaterialTexture{"brick.png", "brick.png"};
    scene::MaterialLook clearTexture = brick;
    clearTexture.opacity = 0.5;
    scene::MaterialLook lamp;
    lamp.emissive = scene::Rgb(255, 0, 0);
    scene::MaterialLook oneSided;
    oneSided.doubleSided = false;
    const struct {
        const char* what;
        const scene::MaterialLook& look;
        std::optional<std::size_t> texture;
        ordered_json expected;
    } cases[] = {
        {"no look: not metal, rough, both sides", plain, std::nullopt,
         {{"name", "M"}, {"pbrMetallicRoughness", {{"metallicFactor", 0.0}, {"roughnessFactor", 1.0}}}, {"doubleSided", true}}},
        {"opacity below 1 blends, as the base colour's alpha", glass, std::nullopt,
         {{"name", "M"},
          {"pbrMetallicRoughness", {{"baseColorFactor", {1.0, 1.0, 1.0, 0.3}}, {"metallicFactor", 0.0}, {"roughnessFactor", 1.0}}},
          {"alphaMode", "BLEND"},
          {"doubleSided", true}}},
        {"opacity 1 stays opaque", opaque, std::nullopt,
         {{"name", "M"},
          {"pbrMetallicRoughness", {{"baseColorFactor", {1.0, 1.0, 1.0, 1.0}}, {"metallicFactor", 0.0}, {"roughnessFactor", 1.0}}},
          {"doubleSided", true}}},
        {"a texture carries the colour", brick, 2,
         {{"name", "M"},
          {"pbrMetallicRoughness", {{"baseColorTexture", {{"index", 2}}}, {"metallicFactor", 0.0}, {"roughnessFactor", 1.0}}},
          {"doubleSided", true}}},
        {"a see-through texture keeps its colours", clearTexture, 0,
         {{"name", "M"},
          {"pbrMetallicRoughness",
           {{"baseColorFactor", {1.0, 1.0, 1.0, 0.5}}, {"baseColorTexture", {{"index", 0}}}, {"metallicFactor", 0.0},
            {"roughnessFactor", 1.0}}},
          {"alphaMode", "BLEND"},
          {"doubleSided", true}}},
        {"a lamp's light", lamp, std::nullopt,
         {{"name", "M"},
          {"pbrMetallicRoughness", {{"metallicFactor", 0.0}, {"roughnessFactor", 1.0}}},
          {"emissiveFactor", {1.0, 0.0, 0.0}},
          {"doubleSided", true}}},
        {"one side only", oneSided, std::nullopt,
         {{"name", "M"}, {"pbrMetallicRoughness", {{"metallicFactor", 0.0}, {"roughnessFactor", 1.0}}}, {"doubleSided", false}}},
    };
    for (const auto& c : cases) EXPECT_EQ(MaterialFields("M", c.look, c.texture), c.expected) << c.what;
}

TEST(MaterialLooks, EveryImageIsEmbeddedOnceWithARepeatingSampler) {
    const auto scene = gltf_samples::LooksScene();
    for (const Container container : {Container::Binary, Container::Embedded}) {
        const ReadBack file = gltf_samples::WriteAndRead(*scene, container);
        // Brick and Paving show one image.
        ASSERT_EQ(file.json["images"].size(), 1u);
        ASSERT_EQ(file.json["textures"].size(), 1u);
        EXPECT_EQ(file.json["samplers"][0]["wrapS"], 10497);
        EXPECT_EQ(file.json["samplers"][0]["wrapT"], 10497);
        const auto& image = file.json["images"][0];
        if (container == Container::Binary) {
            EXPECT_EQ(image["mimeType"], "image/png");
            const auto& view = file.json["bufferViews"][image["bufferView"].get<std::size_t>()];
            EXPECT_EQ(file.data.substr(view["byteOffset"].get<std::size_t>(), view["byteLength"].get<std::size_t>()),
                      support::kTinyPng);
        } else {
            const std::string uri = image["uri"];
            const std::string prefix = "data:image/png;base64,";
            ASSERT_EQ(uri.rfind(prefix, 0), 0u) << uri;
            EXPECT_EQ(gltf_samples::DecodeBase64(uri.substr(prefix.size())), support::kTinyPng);
        }
        for (const auto& material : file.json["materials"]) {
            const bool textured = material["name"] == "Brick" || material["name"] == "Paving";
            EXPECT_EQ(material["pbrMetallicRoughness"].contains("baseColorTexture"), textured) << material;
        }
    }
}

// The u, v pairs of the mesh of the node called name.
std::vector<float> UvsOf(const ReadBack& file, const std::string& name) {
    const int node = file.NodeNamed(name);
    EXPECT_GE(node, 0) << name;
    const auto& mesh = file.json["meshes"][file.json["nodes"][node]["mesh"].get<std::size_t>()];
    const auto& attributes = mesh["primitives"][0]["attributes"];
    if (!attributes.contains("TEXCOORD_0")) return {};
    return file.Floats(attributes["TEXCOORD_0"].get<std::size_t>());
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

TEST(BoxProjection, AFacePlacedByItsNodesGetsTheCoordinatesItHasWhereTheDrawingHasIt) {
    // The same 3 m wall: its points in place, and a mesh at the origin that an insert and
    // a group above it move there.
    scene::Scene scene;
    scene::MaterialLook look;
    look.texture = scene::MaterialTexture{"brick.png", gltf_samples::SampleImageFile()};
    look.size = std::array<double, 2>{0.5, 0.25};
    scene::Material& brick = scene.AddMaterial("Brick");
    brick.SetLook(look);
    const gltf_samples::Faces wall = {{0, 1, 2, 3}};
    gltf_samples::WithMesh(scene.Root().AddChild("In place").WithMaterial(&brick),
                           gltf_samples::MeshOf({10.1, 20, 0, 13.1, 20, 0, 13.1, 20, 3, 10.1, 20, 3}, wall));
    scene::Node& group = gltf_samples::WithTransform(scene.Root().AddChild("Group"), gltf_samples::Translation(10, 0, 0));
    scene::Node& insert = gltf_samples::WithTransform(group.AddChild("Insert"), gltf_samples::Translation(0.1, 20, 0));
    gltf_samples::WithMesh(insert.AddChild("Placed").WithMaterial(&brick),
                           gltf_samples::MeshOf({0, 0, 0, 3, 0, 0, 3, 0, 3, 0, 0, 3}, wall));
    gltf_samples::WithMesh(scene.Root().AddChild("Plain"), gltf_samples::Square());
    const ReadBack file = gltf_samples::WriteAndRead(scene, Container::Binary);
    const std::vector<float> inPlace = UvsOf(file, "In place");
    ASSERT_EQ(inPlace.size(), 8u);
    EXPECT_EQ(UvsOf(file, "Placed"), inPlace);
    EXPECT_EQ(Spans(inPlace), (std::array<float, 2>{6, 12}));
    EXPECT_TRUE(UvsOf(file, "Plain").empty()) << "a mesh without a texture has no coordinates";
}

TEST(BoxProjection, ADrawingInMillimetresHasItsTilesInMetresToo) {
    scene::Scene scene;
    scene::MaterialLook look;
    look.texture = scene::MaterialTexture{"brick.png", gltf_samples::SampleImageFile()};
    scene::Material& brick = scene.AddMaterial("Brick");
    brick.SetLook(look);
    gltf_samples::WithMesh(scene.Root().AddChild("Wall").WithMaterial(&brick),
                           gltf_samples::MeshOf({0, 0, 0, 3000, 0, 0, 3000, 0, 3000, 0, 0, 3000}, {{0, 1, 2, 3}}));
    const GltfBytes bytes = WriteGltfBytes(scene, Container::Binary, WriteOptions{0.001});
    ASSERT_TRUE(bytes) << bytes.error.Text();
    EXPECT_EQ(Spans(UvsOf(gltf_samples::FromBinary(bytes.bytes), "Wall")), (std::array<float, 2>{3, 3}));
}

}  // namespace
}  // namespace gltf
