// Drawings as artists want them in a glTF file: merged by layer or material, blocks
// written once, far coordinates kept, normals smoothed where asked.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tests/dxf/DrawingHelpers.h"
#include "ReadBack.h"
#include "SampleScenes.h"
#include "dxf/DrawingFile.h"

namespace {

using namespace gltf_samples;
using gltf::Merge;
using Json = nlohmann::json;

// Two layers; faces by layer colour and their own, one sharing an edge with another of
// its colour; a block of a BYBLOCK face and a face of colour 2, both on layer 0, placed
// twice on A in colour 4 and once on B in colour 6.
std::string MergeDrawing() {
    // A unit square at height z with its lowest corner at x, y. Corner c has its coordinates in
    // groups 10 + c, 20 + c and 30 + c, so the third corner uses 12, 22 and 32. Group 62 is the
    // colour, where 256 means the layer's and 0 the insert's.
    const auto face = [](const char* handle, const char* layer, int colour, double x, double y, double z) {
        std::string groups = "0\n3DFACE\n5\n" + std::string(handle) + "\n8\n" + layer + "\n62\n" +
                             std::to_string(colour) + "\n";
        const double corners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        for (int c = 0; c < 4; ++c) {
            groups += std::to_string(10 + c) + "\n" + std::to_string(x + corners[c][0]) + "\n" +
                      std::to_string(20 + c) + "\n" + std::to_string(y + corners[c][1]) + "\n" +
                      std::to_string(30 + c) + "\n" + std::to_string(z) + "\n";
        }
        return groups;
    };
    // Places the block COL on the x axis, without scale or turn. The inserts stand at 10, 20 and
    // 30, clear of the loose faces near the origin.
    const auto insert = [](const char* handle, const char* layer, int colour, double x) {
        return "0\nINSERT\n5\n" + std::string(handle) + "\n8\n" + layer + "\n62\n" + std::to_string(colour) +
               "\n2\nCOL\n10\n" + std::to_string(x) + "\n20\n0\n30\n0\n";
    };
    // Layer A has colour 1 and layer B colour 3. In the block, K1 takes the colour of its insert
    // while K2, one unit above it, keeps its own; F1 to F4 lie outside the block.
    return dxftest::Groups({"0 SECTION", "2 TABLES", "0 TABLE", "2 LAYER", "0 LAYER", "2 A", "62 1", "0 LAYER",
                            "2 B", "62 3", "0 ENDTAB", "0 ENDSEC", "0 SECTION", "2 BLOCKS", "0 BLOCK", "2 COL",
                            "8 0", "10 0", "20 0", "30 0"}) +
           face("K1", "0", 0, 0, 0, 0) + face("K2", "0", 2, 0, 0, 1) +
           dxftest::Groups({"0 ENDBLK", "0 ENDSEC", "0 SECTION", "2 ENTITIES"}) + face("F1", "A", 256, 0, 0, 0) +
           face("F2", "A", 5, 1, 0, 0) + face("F3", "A", 256, 0, 1, 0) + face("F4", "B", 256, 0, 0, 0) +
           insert("I1", "A", 4, 10) + insert("I2", "A", 4, 20) + insert("I3", "B", 6, 30) +
           dxftest::Groups({"0 ENDSEC", "0 EOF"});
}

// Uses EXPECT because gtest's ASSERT cannot stand in a function that returns a value.
std::unique_ptr<scene::Scene> Read(const std::string& text) {
    dxf::DrawingReadResult read = dxf::ReadDrawingText(text, "merge.dxf");
    EXPECT_TRUE(read) << read.error.Text();
    return std::move(read.scene);
}

// Goes from the node's name to its mesh number and on to the mesh. The result refers into the
// ReadBack, which has to outlive it.
const Json& NodeMesh(const ReadBack& back, const char* node) {
    return back.json["meshes"][back.json["nodes"][back.NodeNamed(node)]["mesh"].get<std::size_t>()];
}

// "wire #FC0000 A 1": each primitive's material, then the layer and ACI number it says.
std::vector<std::string> Primitives(const ReadBack& back, const char* node) {
    // Keeps the order of the file. A layer or number is added only where the primitive states it
    // itself, so a value that moved up to the node is missing from the text.
    std::vector<std::string> found;
    for (const Json& primitive : NodeMesh(back, node)["primitives"]) {
        const Json extras = primitive.value("extras", Json::object());
        std::string text = back.json["materials"][primitive["material"].get<std::size_t>()]["name"];
        if (extras.contains("layer")) text += " " + extras["layer"].get<std::string>();
        if (extras.contains("aci")) text += " " + std::to_string(extras["aci"].get<int>());
        found.push_back(text);
    }
    return found;
}

// A missing key counts as none.
std::size_t Count(const ReadBack& back, const char* key) { return back.json.value(key, Json::array()).size(); }

TEST(ArtistScene, EachMergeModeGivesItsNodesPrimitivesAndMaterials) {
    const char* const kRed = "wire #FC0000";
    const char* const kBlue = "wire #0000FC";
    const char* const kGreen = "wire #00FC00";
    struct Case {
        Merge merge;
        // The nodes include the root. A set of vertices takes one accessor for positions and one
        // for normals, and a primitive's indices take one more unless they are shared.
        std::size_t nodes, meshes, accessors;
        std::vector<std::string> rootChildren;
        std::map<const char*, std::vector<std::string>> primitives;
    };
    // By layer: the root, two layers and three inserts make 6 nodes; A, B and the block in two
    // colourings make 4 meshes; A needs 4 accessors, B 3 and the block 4, together 11. By
    // material: three merged nodes of 3 accessors each and the block's 4 make 13. Without merging:
    // root, two layers, four faces and three inserts with two faces each make 16 nodes; four loose
    // faces, K1 in two colours and K2 make 7 meshes; six vertex sets of 3 accessors make 18.
    const Case cases[] = {
        // A layer's faces in one mesh, a primitive for each colour; the inserts below it.
        {Merge::Layer, 6, 4, 11, {"A", "B"},
         {{"A", {std::string(kRed) + " 1", std::string(kBlue) + " 5"}}, {"B", {kGreen}},
          {"COL", {"wire #00FCFC A 4", "wire #FCFC00 A 2"}}}},
        {Merge::Material, 7, 5, 13, {kRed, kBlue, kGreen, "COL", "COL", "COL"},
         {{kRed, {kRed}}, {kBlue, {kBlue}}, {kGreen, {kGreen}}}},
        {Merge::None, 16, 7, 18, {"A", "B"}, {{"3DFACE F1", {kRed}}, {"3DFACE F3", {kRed}}}},
    };
    const auto scene = Read(MergeDrawing());
    for (const Case& c : cases) {
        SCOPED_TRACE(gltf::NameOf(c.merge));
        const ReadBack back = WriteAndRead(*scene, gltf::Container::Binary, {c.merge});
        EXPECT_EQ(Count(back, "nodes"), c.nodes);
        EXPECT_EQ(Count(back, "meshes"), c.meshes);
        EXPECT_EQ(Count(back, "accessors"), c.accessors);
        // Node 0 is the root.
        EXPECT_EQ(back.ChildNames(0), c.rootChildren);
        for (const auto& [node, primitives] : c.primitives) EXPECT_EQ(Primitives(back, node), primitives) << node;
    }
}

TEST(ArtistScene, AMergedLayerSaysWhatItsPrimitivesShareOnItsNodeAndSharesCornersOfAColour) {
    const auto scene = Read(MergeDrawing());
    const ReadBack back = WriteAndRead(*scene, gltf::Container::Binary, {Merge::Layer});
    // The extras are compared whole, so this also says that A states no number: its faces have the
    // colours 1 and 5, which stay on the primitives.
    EXPECT_EQ(back.json["nodes"][back.NodeNamed("A")]["extras"], Json({{"layer", "A"}}));
    // B's one face leaves a single colour, so the number moves up to the node beside the layer.
    EXPECT_EQ(back.json["nodes"][back.NodeNamed("B")]["extras"], Json({{"aci", 3}, {"layer", "B"}}));
    // The layer's three squares in a row and a column share the corners of their edges,
    // whatever their colours: eight vertices, of which F1 and F3 use six.
    const Json& primitives = NodeMesh(back, "A")["primitives"];
    EXPECT_EQ(primitives[0]["attributes"], primitives[1]["attributes"]);
    EXPECT_EQ(back.Floats(primitives[0]["attributes"]["POSITION"]).size(), 3 * 8u);
    // The red primitive holds F1 and F3: two squares of two triangles with three corners each make
    // 12 indices.
    EXPECT_EQ(back.Indices(primitives[0]["indices"]).size(), 12u);
    // F3 lies right above F1, so the two cover a grid of two by three points.
    std::set<std::uint32_t> used;
    for (std::uint32_t index : back.Indices(primitives[0]["indices"])) used.insert(index);
    EXPECT_EQ(used.size(), 6u);
}

// I1 and I2 have colour 4 and so agree in all materials. I3 has colour 6, which changes the
// BYBLOCK face and calls for a second mesh over the same vertex data.
TEST(ArtistScene, InsertsOfABlockShareItsVerticesAndEqualMaterialsShareTheMesh) {
    const auto scene = Read(MergeDrawing());
    for (Merge merge : {Merge::Layer, Merge::Material}) {
        SCOPED_TRACE(gltf::NameOf(merge));
        const ReadBack back = WriteAndRead(*scene, gltf::Container::Binary, {merge});
        const Json& nodes = back.json["nodes"];
        std::map<std::string, std::size_t> meshOf;
        for (const Json& node : nodes) {
            // Finds the inserts by the handles in their extras, as their three nodes all have the
            // name COL.
            if (node.contains("extras") && node["extras"].contains("handle")) meshOf[node["extras"]["handle"]] = node["mesh"];
        }
        EXPECT_EQ(meshOf["I1"], meshOf["I2"]);
        EXPECT_NE(meshOf["I1"], meshOf["I3"]);
        const Json& one = back.json["meshes"][meshOf["I1"]]["primitives"];
        const Json& other = back.json["meshes"][meshOf["I3"]]["primitives"];
        for (std::size_t p = 0; p < 2; ++p) {
            // These are accessor numbers, so equal values mean the same stored data and not just
            // equal copies.
            EXPECT_EQ(one[p]["attributes"], other[p]["attributes"]);
            EXPECT_EQ(one[p]["indices"], other[p]["indices"]);
            // Only the first primitive, the BYBLOCK face, has to differ in material. The second is
            // held against a null value, which differs from any material number.
            EXPECT_NE(one[p]["material"], p == 0 ? other[p]["material"] : Json());
        }
        // The insert's origin is the block's: the mesh is in the block's coordinates.
        EXPECT_EQ(nodes[back.NodeNamed("COL")].value("translation", Json()).size(), 3u);
    }
}

// The office's five columns: one copy of the block's vertices in every mode.
TEST(ArtistScene, TheOfficeColumnsAreOneCopyOfTheirVertices) {
    const dxf::DrawingReadResult read = dxf::ReadDrawingFile(std::string(CHROMABIND_EXAMPLES) + "/office.dxf");
    ASSERT_TRUE(read) << read.error.Text();
    for (Merge merge : {Merge::Layer, Merge::Material, Merge::None}) {
        SCOPED_TRACE(gltf::NameOf(merge));
        const ReadBack back = WriteAndRead(*read.scene, gltf::Container::Binary, {merge});
        const Json& nodes = back.json["nodes"];
        std::size_t columns = 0;
        std::set<std::size_t> positions;
        std::vector<std::size_t> pending;
        for (std::size_t i = 0; i < nodes.size(); ++i) {
            // Merged, a column's node carries the mesh itself; without merging the meshes are on
            // nodes below it. Starting from the named nodes and following the children covers
            // both.
            if (nodes[i].value("name", "") == "COLUMN") {
                ++columns;
                pending.push_back(i);
            }
        }
        while (!pending.empty()) {
            const Json& node = nodes[pending.back()];
            pending.pop_back();
            for (std::size_t child : node.value("children", std::vector<std::size_t>())) pending.push_back(child);
            if (!node.contains("mesh")) continue;
            for (const Json& primitive : back.json["meshes"][node["mesh"].get<std::size_t>()]["primitives"]) {
                // Collects accessor numbers in a set, so columns that share their vertices add one
                // number together. Five separate copies would give at least five.
                positions.insert(primitive["attributes"]["POSITION"].get<std::size_t>());
            }
        }
        EXPECT_EQ(columns, 5u);
        // Merged: the block's one vertex set; a node per entity: one for each of its two
        // entities.
        EXPECT_EQ(positions.size(), merge == Merge::None ? 2u : 1u);
    }
}

// The example moved to map coordinates, as survey drawings are: every vertex where the
// drawing has it, to a millimetre in a kilometre-wide site, 5000 km from the origin.
TEST(ArtistScene, FarFromTheOriginEveryVertexKeepsItsPlace) {
    const dxf::DrawingReadResult read = dxf::ReadDrawingFile(std::string(CHROMABIND_EXAMPLES) + "/office.dxf");
    ASSERT_TRUE(read) << read.error.Text();
    scene::Scene& scene = *read.scene;
    // Near 5000000 a 32-bit float moves in steps of 0.5, so vertices stored directly in map
    // coordinates could not pass the millimetre check below.
    constexpr double kEast = 500000, kNorth = 5000000;
    std::vector<Vec3> expected;
    for (std::size_t layer = 0; layer < scene.Root().Children().size(); ++layer) {
        for (scene::Node* entity : scene.Root().Child(layer).Children()) {
            scene::NodeDetail& detail = entity->EditDetail();
            // A placement is moved through its transform, and an entity with a mesh through its
            // vertices. The loop visits just the direct children of the layers, so faces inside a
            // block are not moved a second time on their own.
            if (detail.transform) detail.transform = scene::Transform::Translation(kEast, kNorth, 0).Then(*detail.transform);
            if (!detail.mesh) continue;
            scene::MeshData moved = detail.mesh->ToData();
            for (std::size_t i = 0; i < moved.positions.size(); i += 3) {
                moved.positions[i] += kEast;
                moved.positions[i + 1] += kNorth;
            }
            detail.mesh = scene.AddMesh(moved);
        }
    }
    // The drawing has z upwards and glTF has y, so a point (1, 2, 3) is expected at (1, 3, -2).
    for (const Vec3& p : ShownWorldPositions(scene)) expected.push_back({p[0], p[2], -p[1]});
    for (Merge merge : {Merge::Layer, Merge::Material, Merge::None}) {
        SCOPED_TRACE(gltf::NameOf(merge));
        const ReadBack back = WriteAndRead(scene, gltf::Container::Binary, {merge});
        double worst = 0;
        std::size_t written = 0;
        for (const Vec3& p : back.AllWorldPositions()) {
            // The merge modes write vertices in different orders and share corners differently, so
            // each written vertex is held against the nearest expected one. The distance is the
            // largest of the three coordinate differences.
            double nearest = std::numeric_limits<double>::infinity();
            for (const Vec3& q : expected) {
                nearest = std::min(nearest, std::max({std::fabs(p[0] - q[0]), std::fabs(p[1] - q[1]), std::fabs(p[2] - q[2])}));
            }
            worst = std::max(worst, nearest);
            ++written;
        }
        // With nothing written, worst would stay 0 and pass, so a fair number of vertices is asked
        // for as well.
        EXPECT_GT(written, 500u);
        EXPECT_LE(worst, 1e-3);
    }
}

TEST(ArtistScene, APlaceBeyondTheFileNumbersIsRefusedNamingTheInsert) {
    for (Merge merge : {Merge::Layer, Merge::Material, Merge::None}) {
        SCOPED_TRACE(gltf::NameOf(merge));
        const auto scene = Read(MergeDrawing());
        // Layer A is the root's first child and holds F1, F2 and F3 before I1, which makes the
        // insert child 3. The handle is checked so that a change in the drawing fails here and not
        // in the message below.
        scene::Node& insert = scene->Root().Child(0).Child(3);
        ASSERT_EQ(insert.Detail()->origin->Handle(), "I1");
        // The largest 32-bit float is about 3.4e38, so this value fits the scene's doubles but not
        // the file.
        insert.EditDetail().transform = scene::Transform::Translation(1e39, 0, 0);
        const gltf::GltfBytes written = gltf::WriteGltfBytes(*scene, gltf::Container::Binary, {merge});
        EXPECT_EQ(written.error.kind, files::FileErrorKind::Content);
        // The path names the node in the scene that was passed in, not in the merged output, so it
        // is the same in all modes.
        EXPECT_EQ(written.error.place, "root.children[0].children[3].transform");
        EXPECT_EQ(written.error.detail, "\"COL\" (handle I1) is placed beyond the range of the 32-bit floats a glTF file holds");
    }
}

TEST(ArtistScene, CoordinatesBecomeMetres) {
    const auto scene = Read(MergeDrawing());
    gltf::WriteOptions millimetres{Merge::Layer};
    // The drawing is taken to be in millimetres: a vertex 5 units out is written 0.005 from the
    // origin.
    millimetres.metresPerUnit = 0.001;
    const ReadBack metres = WriteAndRead(*scene, gltf::Container::Binary, {Merge::Layer});
    const ReadBack scaled = WriteAndRead(*scene, gltf::Container::Binary, millimetres);
    const std::vector<Vec3> a = metres.AllWorldPositions(), b = scaled.AllWorldPositions();
    ASSERT_EQ(a.size(), b.size());
    // Both files come from the same scene in the same mode, so their vertices can be compared
    // index by index.
    for (std::size_t i = 0; i < a.size(); ++i) {
        for (std::size_t k = 0; k < 3; ++k) EXPECT_NEAR(b[i][k], a[i][k] / 1000, 1e-9);
    }
}

// Side faces of an octagonal prism: 45 degrees between neighbours.
TEST(ArtistScene, FacesMeetingUnderTheCreaseAngleShareSmoothNormals) {
    scene::MeshData prism;
    constexpr std::uint32_t kSides = 8;
    for (std::uint32_t i = 0; i < kSides; ++i) {
        const double angle = 2 * std::acos(-1.0) * i / kSides;
        // Adds a lower and an upper point for each edge of the prism, so edge i has the vertices
        // 2i and 2i + 1.
        for (double z : {0.0, 1.0}) prism.positions.insert(prism.positions.end(), {std::cos(angle), std::sin(angle), z});
    }
    for (std::uint32_t i = 0; i < kSides; ++i) {
        const std::uint32_t j = (i + 1) % kSides;
        // Goes round the face from the lower points to the upper ones. The remainder closes the
        // ring: the last face, i = 7, gets 14, 0, 1 and 15. The prism has no end faces, so the 45
        // degree edges are the only creases.
        prism.faceIndices.insert(prism.faceIndices.end(), {2 * i, 2 * j, 2 * j + 1, 2 * i + 1});
        prism.faceSizes.push_back(4);
    }
    scene::Scene scene;
    WithMesh(scene.Root().AddChild("Prism"), prism);
    // With hard edges 8 faces of 4 corners need 32 vertices. At 50 degrees and above, the two
    // faces that meet at each of the 16 points share one; 30 is below the 45 between neighbours
    // and still gives 32.
    const struct {
        double degrees;
        std::size_t vertices;
    } cases[] = {{0, 32}, {30, 32}, {50, 16}, {180, 16}};
    for (const auto& c : cases) {
        gltf::WriteOptions options{Merge::None};
        options.smoothDegrees = c.degrees;
        const ReadBack back = WriteAndRead(scene, gltf::Container::Binary, options);
        const Json& primitive = NodeMesh(back, "Prism")["primitives"][0];
        const std::vector<float> normals = back.Floats(primitive["attributes"]["NORMAL"]);
        EXPECT_EQ(normals.size(), 3 * c.vertices) << c.degrees;
        // The normals of a hard-edged prism point straight out of the faces, so the check below
        // holds only for the smoothed cases.
        if (c.vertices != 16) continue;
        // Smooth: each normal points away from the axis, through its own vertex (the prism
        // has radius 1; meshes keep the drawing's axes, the root turns them).
        const std::vector<float> positions = back.Floats(primitive["attributes"]["POSITION"]);
        for (std::size_t i = 0; i < normals.size(); i += 3) {
            // The two faces at a point have normals 22.5 degrees to either side of it, so their
            // mean points straight through it: at angle 0 it is (1, 0, 0).
            EXPECT_NEAR(normals[i], positions[i], 1e-5) << c.degrees;
            EXPECT_NEAR(normals[i + 1], positions[i + 1], 1e-5) << c.degrees;
            EXPECT_NEAR(normals[i + 2], 0, 1e-6) << c.degrees;
        }
    }
}

// A teapot-like drawing: 1,152 faces, each an entity of its own, on one layer.
TEST(ArtistScene, AMergedDrawingOfManySmallEntitiesIsMostlyItsData) {
    scene::Scene scene;
    scene::Node& layer = scene.Root().AddChild("Teapot");
    constexpr int kAround = 48, kUp = 24;
    // The radius swells from 1 at the bottom to 2 halfway up and returns to 1, and each step of j
    // rises by 0.1.
    const auto point = [](int i, int j) {
        const double angle = 2 * std::acos(-1.0) * i / kAround;
        const double radius = 1 + std::sin(std::acos(-1.0) * j / kUp);
        return Vec3{radius * std::cos(angle), radius * std::sin(angle), 0.1 * j};
    };
    for (int j = 0; j < kUp; ++j) {
        for (int i = 0; i < kAround; ++i) {
            std::vector<double> corners;
            // The corners go round the patch. Neighbouring patches work out the same corner points
            // again, as separate entities in a drawing do.
            for (const auto& [a, b] : {std::pair{i, j}, {i + 1, j}, {i + 1, j + 1}, {i, j + 1}}) {
                const Vec3 p = point(a, b);
                corners.insert(corners.end(), p.begin(), p.end());
            }
            scene::Node& face = WithMesh(layer.AddChild("3DFACE " + std::to_string(j * kAround + i)), MeshOf(corners, {{0, 1, 2, 3}}));
            // One colour and one layer for all faces let them merge; the handle still differs from
            // face to face.
            face.EditDetail().origin = scene.Origin(1, "Teapot", std::to_string(j * kAround + i));
        }
    }
    const gltf::GltfBytes written = gltf::WriteGltfBytes(scene, gltf::Container::Binary, {Merge::Layer});
    ASSERT_TRUE(written) << written.error.Text();
    const ReadBack back = FromBinary(written.bytes);
    // Allows the JSON and the headers at most half the size of the buffer's data, which a node for
    // each of the 1,152 faces would make hard to keep.
    EXPECT_LE(written.bytes.size(), 1.5 * back.data.size());
}

}  // namespace

namespace {

// A block of one face, placed by inserts of two colours (its face takes the insert's),
// one of them scaled unevenly and turned.
dxf::DrawingReadResult PlacedBlocks() {
    // In an insert, group 41 is the x scale and 50 the turn in degrees. The last one stands at x =
    // 20, stretched three times and turned by 30. A stretch followed by a turn is still something
    // a glTF node can state, so this insert can share the mesh of the others in its colour.
    return dxf::ReadDrawingText(
        dxftest::Groups({"0 SECTION", "2 BLOCKS", "0 BLOCK", "2 B", "10 0", "20 0", "30 0", "0 3DFACE", "62 0",
                         "10 0", "20 0", "30 0", "11 1", "21 0", "31 0", "12 1", "22 1", "32 0", "13 0", "23 1",
                         "33 0", "0 ENDBLK", "0 ENDSEC", "0 SECTION", "2 ENTITIES", "0 INSERT", "2 B", "62 1",
                         "10 5", "0 INSERT", "2 B", "62 1", "10 9", "0 INSERT", "2 B", "62 3", "10 13", "0 INSERT",
                         "2 B", "62 1", "10 20", "41 3", "50 30", "0 ENDSEC", "0 EOF"}),
        "placed.dxf");
}

}  // namespace

// Merged, a definition is one mesh and every placement one node, the definition's; each
// node per entity without merging.
TEST(ArtistScene, APlacedBlockIsOneMeshForEachDefinitionAndEveryFaceIsWhereTheDrawingHasIt) {
    const dxf::DrawingReadResult read = PlacedBlocks();
    ASSERT_TRUE(read) << read.error.Text();
    std::vector<Vec3> expected;
    for (const Vec3& p : ShownWorldPositions(*read.scene)) expected.push_back({p[0], p[2], -p[1]});
    // Four inserts of a face with four corners make 16; fewer would mean that an insert was lost
    // in reading, before anything is written.
    ASSERT_EQ(expected.size(), 16u);
    for (Merge merge : {Merge::Layer, Merge::Material, Merge::None}) {
        SCOPED_TRACE(gltf::NameOf(merge));
        const ReadBack back = WriteAndRead(*read.scene, gltf::Container::Binary, {merge});
        std::size_t placements = 0;
        // Counts nodes by the block's name, which the placements have in all three modes.
        for (const auto& node : back.json["nodes"]) placements += node.value("name", std::string()) == "B" ? 1 : 0;
        EXPECT_EQ(placements, 4u);
        // The two colours' definitions.
        EXPECT_EQ(back.json["meshes"].size(), 2u);
        const std::vector<Vec3> written = back.AllWorldPositions();
        EXPECT_EQ(written.size(), 16u);
        for (const Vec3& p : written) {
            // Matches by place and not by order, since the modes may write the placements in
            // different orders. Together with the count of 16 this catches both strays and losses.
            const bool known = std::any_of(expected.begin(), expected.end(), [&](const Vec3& q) {
                return std::fabs(p[0] - q[0]) < 1e-5 && std::fabs(p[1] - q[1]) < 1e-5 && std::fabs(p[2] - q[2]) < 1e-5;
            });
            EXPECT_TRUE(known) << p[0] << "," << p[1] << "," << p[2];
        }
    }
}

// Blocks nested as deep as a drawing likes, each placing the next a step along: the
// writer follows them without recursion, and the face lands at the sum of the steps.
TEST(ArtistScene, BlocksNestedThousandsDeepAreWritten) {
    constexpr int kLevels = 20000;
    // The innermost block holds the one face, and its lowest x is 0.
    std::string drawing = "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n2\nB0\n0\n3DFACE\n11\n1\n22\n1\n0\nENDBLK\n";
    // Block n places block n - 1 one unit along x and is defined after it. The insert among the
    // entities gives no position, so exactly 20000 steps lie between the drawing and the face.
    for (int level = 1; level <= kLevels; ++level) {
        drawing += "0\nBLOCK\n2\nB" + std::to_string(level) + "\n0\nINSERT\n2\nB" + std::to_string(level - 1) +
                   "\n10\n1\n0\nENDBLK\n";
    }
    drawing += "0\nENDSEC\n0\nSECTION\n2\nENTITIES\n0\nINSERT\n2\nB" + std::to_string(kLevels) + "\n0\nENDSEC\n0\nEOF\n";
    const dxf::DrawingReadResult read = dxf::ReadDrawingText(drawing, "deep.dxf");
    ASSERT_TRUE(read) << read.error.Text();
    for (Merge merge : {Merge::Layer, Merge::None}) {
        SCOPED_TRACE(gltf::NameOf(merge));
        const ReadBack back = WriteAndRead(*read.scene, gltf::Container::Binary, {merge});
        const std::vector<Vec3> written = back.AllWorldPositions();
        ASSERT_FALSE(written.empty());
        // As the face begins at x = 0 in its own block, the lowest x in the file is the sum of all
        // steps. A level lost or counted twice would shift it by 1, far beyond the tolerance.
        const double least = std::min_element(written.begin(), written.end(), [](const Vec3& a, const Vec3& b) {
                                 return a[0] < b[0];
                             })->at(0);
        EXPECT_NEAR(least, kLevels, 1e-3);
    }
}

// A placement the file cannot state as a node's transform (a shear) has the definition's
// faces baked into its layer's mesh; the others share the definition's one mesh.
TEST(ArtistScene, AShearedPlacementHasTheDefinitionsFacesInItsLayersMesh) {
    scene::Scene scene;
    // The definition hangs under a node that is not renderable, so its face does not show by
    // itself but only where a placement puts it.
    scene::Node& definition = scene.Root().AddChild("Blocks").WithRenderable(false).AddChild("Tile");
    WithMesh(definition.AddChild("Face").WithGeometry(), Square());
    scene::Node& layer = scene.Root().AddChild("Floor");
    scene::Transform shear;
    // A square's corner at (1, 1) goes to (1.5, 1) and its right angles are lost. A glTF node's
    // translation, rotation and scale keep the axes square to each other and cannot state that.
    shear.m[4] = 0.5;  // x grows with y
    const scene::Transform places[] = {scene::Transform::Translation(4, 0, 0), scene::Transform::Translation(8, 0, 0),
                                       scene::Transform::Translation(0, 4, 0).Then(shear)};
    // A placement holds no faces: it has a transform and a pointer to the definition, which must
    // stay in the scene as long as the placements do.
    for (const scene::Transform& place : places) WithTransform(layer.AddChild("Tile"), place).EditDetail().placesBlock = &definition;
    std::vector<Vec3> expected;
    for (const Vec3& p : ShownWorldPositions(scene)) expected.push_back({p[0], p[2], -p[1]});
    for (Merge merge : {Merge::Layer, Merge::None}) {
        SCOPED_TRACE(gltf::NameOf(merge));
        const ReadBack back = WriteAndRead(scene, gltf::Container::Binary, {merge});
        // The counts are checked for merging by layer only; where the vertices lie is checked
        // below for both modes.
        if (merge == Merge::Layer) {
            std::size_t placements = 0;
            for (const auto& node : back.json["nodes"]) placements += node.value("name", std::string()) == "Tile" ? 1 : 0;
            // The two shifted tiles stay nodes of their own, while the sheared one has none and
            // lives on as faces of the layer's mesh.
            EXPECT_EQ(placements, 2u);
            EXPECT_EQ(back.json["meshes"].size(), 2u) << "the definition's, and the layer's with the sheared face";
        }
        const std::vector<Vec3> written = back.AllWorldPositions();
        EXPECT_EQ(written.size(), expected.size());
        // The sheared face is among the expected points too, so this shows that baking put its
        // corners where the transform would have.
        for (const Vec3& p : written) {
            const bool known = std::any_of(expected.begin(), expected.end(), [&](const Vec3& q) {
                return std::fabs(p[0] - q[0]) < 1e-5 && std::fabs(p[1] - q[1]) < 1e-5 && std::fabs(p[2] - q[2]) < 1e-5;
            });
            EXPECT_TRUE(known) << p[0] << "," << p[1] << "," << p[2];
        }
    }
}
