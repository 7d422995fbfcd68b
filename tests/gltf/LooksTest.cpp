// Looks in glTF: the material fields of each look, the images embedded once each; and
// the box projection that gives a texture's tiles their size in metres on every face,
// wherever the file places it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "ReadBack.h"
#include "SampleScenes.h"
#include "gltf/BoxProjection.h"
#include "tests/support/TestImages.h"

namespace gltf {
namespace {

using gltf_samples::ReadBack;

// The glTF material a scene of one square with this look writes.
nlohmann::json MaterialOf(const scene::MaterialLook& look) {
    // One material on one square, so the file's first material is the one asked for. The JSON is
    // returned by value and outlives the file it was read from.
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
    // Differs from the glass in its opacity alone, so the missing alphaMode in the expected fields
    // can come from nothing else.
    scene::MaterialLook opaque = glass;
    opaque.opacity = 1.0;
    scene::MaterialLook clear;
    clear.opacity = 0.5;
    scene::MaterialLook lamp;
    lamp.emissive = scene::Rgb(255, 0, 0);
    scene::MaterialLook oneSided;
    oneSided.doubleSided = false;
    scene::MaterialLook brick;
    brick.color = scene::Rgb(156, 74, 54);
    brick.texture = scene::MaterialTexture{"brick.png", gltf_samples::SampleImageFile()};
    // The same textured look with opacity added. Its brick colour must not show up in the factor,
    // which multiplies the texture: white with alpha 0.5 leaves the image's colours as they are.
    scene::MaterialLook clearTexture = brick;
    clearTexture.opacity = 0.5;
    using nlohmann::json;
    // Written out even for a plain look, as glTF takes a metallicFactor of 1 when the field is
    // missing.
    const json rough = {{"metallicFactor", 0.0}, {"roughnessFactor", 1.0}};
    // The looks are held by reference, so the variables above have to live as long as the table
    // does.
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
        {"a texture carries the colour", brick,
         {{"name", "M"},
          {"pbrMetallicRoughness", {{"baseColorTexture", {{"index", 0}}}, {"metallicFactor", 0.0}, {"roughnessFactor", 1.0}}},
          {"doubleSided", true}}},
        {"a see-through texture keeps its colours", clearTexture,
         {{"name", "M"},
          {"pbrMetallicRoughness",
           {{"baseColorFactor", {1.0, 1.0, 1.0, 0.5}}, {"baseColorTexture", {{"index", 0}}}, {"metallicFactor", 0.0},
            {"roughnessFactor", 1.0}}},
          {"alphaMode", "BLEND"},
          {"doubleSided", true}}},
    };
    // Whole objects are compared: a field written without need, such as an alphaMode on an opaque
    // material, fails as well.
    for (const auto& c : cases) EXPECT_EQ(MaterialOf(c.look), c.expected) << c.what;
}

// The extent of u and of v over a mesh's coordinates.
std::array<float, 2> Spans(const std::vector<float>& uvs) {
    // The coordinates alternate u, v, so i % 2 picks the axis. Starting from the infinities lets
    // the first pair set both ends; an empty list gives minus infinity, which matches no expected
    // span.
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
    // The expected span is 3 m divided by the tile: a tile of 0.5 by 0.25 repeats 6 times across
    // and 12 times up. These quotients are exact in floats, so plain equality will do.
    const struct {
        TileSize tile;
        std::array<float, 2> wall;
    } cases[] = {{{1, 1}, {3, 3}}, {{0.5, 0.25}, {6, 12}}, {{3, 3}, {1, 1}}};
    for (const auto& c : cases) {
        // The first three faces are 3 m squares in an axis plane and share one expected span; the
        // roof is checked apart.
        for (std::size_t f = 0; f < 3; ++f) {
            std::vector<float> uvs;
            ProjectFace(faces[f], c.tile, uvs);
            EXPECT_EQ(Spans(uvs), c.wall) << "face " << f << ", tile " << c.tile.width << " x " << c.tile.height;
        }
    }
    // The roof is mapped on the ground, where it spans 3 m by 2 m.
    std::vector<float> roof;
    // The roof's normal is along (0, -1, 2), nearest to Z, so x and y are used. Its depth counts
    // as the 2 m on the ground, not as the sqrt(5) = 2.24 m along the slope.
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
        // Only differences to the origin's coordinates are looked at, so a constant offset in the
        // projection would not matter. With tiles of 1 m, one metre to the right must add exactly
        // 1 to u; a mirrored image would give -1.
        const auto origin = ProjectPoint({0, 0, 0}, plane, {1, 1});
        const auto right = ProjectPoint(c.right, plane, {1, 1});
        EXPECT_EQ(right[0] - origin[0], 1.0) << c.normal[0] << c.normal[1] << c.normal[2];
        // Up is a direction in the face only for walls. glTF has v = 0 at the top edge of the
        // image, so going up one metre lowers v by 1.
        if (c.normal[2] == 0) {
            EXPECT_EQ(ProjectPoint({0, 0, 1}, plane, {1, 1})[1], -1.0) << "v runs down the image";
        }
    }
}

TEST(BoxProjection, FarFromTheOriginAFaceKeepsItsPrecision) {
    std::vector<float> near, far;
    // With this tile u is 0.2 at x = 0.1 and 0.7 at x = 0.35, and v is 0.8 at the top.
    ProjectFace({{0.1, 0, 0}, {0.35, 0, 0}, {0.35, 0, 0.2}}, {0.5, 0.25}, near);
    // 500000 m are exactly 1000000 tiles, so the picture on the face is the same as for the near
    // one. Floats near a million are 0.0625 apart, far too coarse for u = 0.2, so the whole tiles
    // have to be taken off before the values are narrowed to float.
    ProjectFace({{500000.1, 0, 0}, {500000.35, 0, 0}, {500000.35, 0, 0.2}}, {0.5, 0.25}, far);
    ASSERT_EQ(near.size(), far.size());
    for (std::size_t i = 0; i < near.size(); ++i) EXPECT_NEAR(near[i], far[i], 1e-6) << i;
}


TEST(MaterialLooks, EveryImageIsEmbeddedOnceWithARepeatingSampler) {
    const auto scene = gltf_samples::LooksScene();
    const std::string png = support::kTinyPng;
    for (const Container container : {Container::Binary, Container::Embedded}) {
        const ReadBack file = gltf_samples::WriteAndRead(*scene, container);
        // Brick and Paving show one image.
        ASSERT_EQ(file.json["images"].size(), 1u);
        ASSERT_EQ(file.json["textures"].size(), 1u);
        // Repeating is needed in both directions because the coordinates run past 1: a 3 m wall
        // with tiles of 0.5 m spans 6.
        EXPECT_EQ(file.json["samplers"][0]["wrapS"], 10497);
        EXPECT_EQ(file.json["samplers"][0]["wrapT"], 10497);
        const auto& image = file.json["images"][0];
        if (container == Container::Binary) {
            EXPECT_EQ(image["mimeType"], "image/png");
            const auto& view = file.json["bufferViews"][image["bufferView"].get<std::size_t>()];
            // The view must cover the image exactly, with no padding counted into its length.
            EXPECT_EQ(file.data.substr(view["byteOffset"].get<std::size_t>(), view["byteLength"].get<std::size_t>()), png);
        } else {
            const std::string uri = image["uri"];
            const std::string prefix = "data:image/png;base64,";
            // An assertion, as the text after the prefix is decoded next.
            ASSERT_EQ(uri.rfind(prefix, 0), 0u) << uri;
            EXPECT_EQ(gltf_samples::DecodeBase64(uri.substr(prefix.size())), png);
        }
        for (const auto& material : file.json["materials"]) {
            // The materials without a texture are checked too: they must not pick up the shared
            // one.
            const bool textured = material["name"] == "Brick" || material["name"] == "Paving";
            EXPECT_EQ(material["pbrMetallicRoughness"].contains("baseColorTexture"), textured) << material;
        }
    }
}

// Every u, v pair of the file's textured primitives, sorted: what a viewer maps,
// whichever nodes and meshes hold it.
std::vector<std::array<float, 2>> AllUvs(const ReadBack& file) {
    // A file without meshes gives an empty list instead of an error.
    std::vector<std::array<float, 2>> uvs;
    for (const auto& mesh : file.json.value("meshes", nlohmann::json::array())) {
        for (const auto& primitive : mesh["primitives"]) {
            // Primitives without a texture carry no coordinates and add nothing.
            if (!primitive["attributes"].contains("TEXCOORD_0")) continue;
            const std::vector<float> floats = file.Floats(primitive["attributes"]["TEXCOORD_0"].get<std::size_t>());
            for (std::size_t i = 0; i + 1 < floats.size(); i += 2) uvs.push_back({floats[i], floats[i + 1]});
        }
    }
    // Merging changes the order of meshes and vertices. Sorted by u and then v, the lists of two
    // files can be compared entry by entry.
    std::sort(uvs.begin(), uvs.end());
    return uvs;
}

// InPlace puts the position into the vertices, ByNodes gives each insert a mesh of its own, and
// ByBlockInserts points all inserts at one definition.
enum class Placing { InPlace, ByNodes, ByBlockInserts };

// 3 m walls of brick with tiles of 0.5 m by 0.25 m, one at each x offset (in metres, on
// top of 10.1 m): in place; or with the mesh at the origin and an insert in a group
// moving it there, the inserts placing one block or not; beside a face without a texture.
std::unique_ptr<scene::Scene> WallScene(Placing placing, double unitsPerMetre, const std::vector<double>& offsets) {
    auto scene = std::make_unique<scene::Scene>();
    scene::MaterialLook look;
    look.texture = scene::MaterialTexture{"brick.png", gltf_samples::SampleImageFile()};
    // The tile's width and height in metres, whatever the drawing's unit is.
    look.size = std::array<double, 2>{0.5, 0.25};
    scene::Material& brick = scene->AddMaterial("Brick");
    brick.SetLook(look);
    // Lengths below are written in metres times u: a wall of 3 m is 3 units long in a drawing in
    // metres and 3000 in one in millimetres.
    const double u = unitsPerMetre;
    const gltf_samples::Faces wall = {{0, 1, 2, 3}};
    scene::Node& group =
        gltf_samples::WithTransform(scene->Root().AddChild("Group"), gltf_samples::Translation(10 * u, 0, 0));
    // The block once, placed by every insert.
    scene::Node* definition = nullptr;
    if (placing == Placing::ByBlockInserts) {
        // The definition hangs below a node that does not render, so the block shows where an
        // insert places it and not at the origin as well.
        definition = &scene->Root().AddChild("Blocks").WithRenderable(false).AddChild("Wall block");
        gltf_samples::WithMesh(definition->AddChild("Wall").WithMaterial(&brick),
                               gltf_samples::MeshOf({0, 0, 0, 3 * u, 0, 0, 3 * u, 0, 3 * u, 0, 0, 3 * u}, wall));
    }
    for (double offset : offsets) {
        // For the offset 0.25 in metres x is 0.35. In place the wall then starts at 10 + 0.35;
        // otherwise the group adds the 10 and the insert the 0.35. The wall stands at the same
        // spot in all three placings.
        const double x = (0.1 + offset) * u;
        if (placing == Placing::InPlace) {
            gltf_samples::WithMesh(
                scene->Root().AddChild("Wall").WithMaterial(&brick),
                gltf_samples::MeshOf({10 * u + x, 20 * u, 0, 13 * u + x, 20 * u, 0, 13 * u + x, 20 * u, 3 * u,
                                      10 * u + x, 20 * u, 3 * u},
                                     wall));
            continue;
        }
        scene::Node& insert = gltf_samples::WithTransform(group.AddChild("Insert"), gltf_samples::Translation(x, 20 * u, 0));
        if (definition != nullptr) {
            // The insert gets no mesh of its own, just the pointer to the shared definition.
            insert.EditDetail().placesBlock = definition;
            continue;
        }
        gltf_samples::WithMesh(insert.AddChild("Wall").WithMaterial(&brick),
                               gltf_samples::MeshOf({0, 0, 0, 3 * u, 0, 0, 3 * u, 0, 3 * u, 0, 0, 3 * u}, wall));
    }
    // An untextured face, which must add no coordinates to the file even when meshes are merged.
    gltf_samples::WithMesh(scene->Root().AddChild("Plain"), gltf_samples::Square());
    return scene;
}

TEST(BoxProjection, AFaceGetsTheCoordinatesItHasWhereTheDrawingHasItInEveryMergeMode) {
    // Inserts of one block a quarter metre apart: half a tile, which a vertex set shared
    // between them would lose.
    const std::vector<double> offsets = {0, 0.25};
    // The reference has the positions in the vertices themselves, one mesh per node and metres as
    // units, so no placing, merging or scaling takes part in it.
    const std::vector<std::array<float, 2>> expected = AllUvs(gltf_samples::WriteAndRead(
        *WallScene(Placing::InPlace, 1, offsets), Container::Binary, WriteOptions{Merge::None}));
    // Two walls with four corners each; the plain square adds none.
    ASSERT_EQ(expected.size(), 8u) << "a mesh without a texture has no coordinates";
    // The comparison below would also pass if all files were wrong in the same way, so the
    // reference is checked on its own. A single wall is used, since the offset between two would
    // widen the span beyond 3 / 0.5 = 6.
    const ReadBack one = gltf_samples::WriteAndRead(*WallScene(Placing::InPlace, 1, {0}), Container::Binary,
                                                    WriteOptions{Merge::None});
    // Spans wants one flat list of alternating u and v.
    std::vector<float> flat;
    for (const auto& uv : AllUvs(one)) flat.insert(flat.end(), uv.begin(), uv.end());
    EXPECT_EQ(Spans(flat), (std::array<float, 2>{6, 12}));
    const struct {
        const char* what;
        Placing placing;
        double unitsPerMetre;
    } scenes[] = {{"in place", Placing::InPlace, 1},
                  {"placed by nodes", Placing::ByNodes, 1},
                  {"placed by block inserts", Placing::ByBlockInserts, 1},
                  {"in millimetres", Placing::ByBlockInserts, 1000}};
    for (const auto& c : scenes) {
        for (const Merge merge : {Merge::None, Merge::Layer, Merge::Material}) {
            WriteOptions options{merge};
            // The writer needs the unit to turn the tile's metres into drawing units: 1000 units
            // per metre give 0.001.
            options.metresPerUnit = 1 / c.unitsPerMetre;
            const ReadBack file =
                gltf_samples::WriteAndRead(*WallScene(c.placing, c.unitsPerMetre, offsets), Container::Binary, options);
            const std::vector<std::array<float, 2>> uvs = AllUvs(file);
            // The sizes must agree before the lists are walked together. A merge that joined
            // corners of the two walls would be caught here.
            ASSERT_EQ(uvs.size(), expected.size()) << c.what << ", merged by " << NameOf(merge);
            for (std::size_t i = 0; i < uvs.size(); ++i) {
                for (std::size_t k = 0; k < 2; ++k) {
                    // The tolerance allows for the rounding of the different paths of transforms
                    // and units. A lost offset of 0.25 m would show as 0.5 in u, far above it.
                    EXPECT_NEAR(uvs[i][k], expected[i][k], 1e-5) << c.what << ", merged by " << NameOf(merge) << ", " << i;
                }
            }
        }
    }
}

}  // namespace
}  // namespace gltf
