/*
 * Writes small scenes as glTF, reads the result back and compares it with the scene: the node
 * tree, transforms, triangles, normals, materials, extras and the errors for input that cannot be
 * written. The usual path is a scene passed through WriteAndRead with kEachNode, so that its nodes
 * can be found in the file by name, and then a look at the parsed JSON and the decoded buffer.
 * Drawings have Z up and glTF has Y up. The root node's matrix makes that turn, so values below it
 * stay in drawing axes and only world positions come out turned. Tests that need the error or the
 * raw bytes call WriteGltfBytes themselves.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "ReadBack.h"
#include "SampleScenes.h"
#include "gltf/MaterialTable.h"

namespace {

using namespace gltf_samples;
using gltf::Container;
using Json = nlohmann::json;

// Tests whose result could depend on how the data is packed loop over both containers; the others
// pick one.
const Container kContainers[] = {Container::Binary, Container::Embedded};
// A file node for each scene node, as these tests look at them.
const gltf::WriteOptions kEachNode{gltf::Merge::None};

// Tells in a failure message which pass of a container loop went wrong.
std::string Named(Container container) { return container == Container::Binary ? ".glb" : ".gltf"; }

// The node's mesh changed as spoil says: stored meshes are not changed, another is stored.
void Spoil(scene::Node& node, const std::function<void(scene::MeshData&)>& spoil) {
    // The node must already have a mesh, as its detail is followed without a check. The changed
    // copy goes into the node's own scene, and only this node is pointed at it.
    scene::MeshData mesh = node.Detail()->mesh->ToData();
    spoil(mesh);
    node.EditDetail().mesh = node.OwnerScene().AddMesh(mesh);
}

TEST(GltfDocument, RootTurnsZUpToYUpAndHoldsTheTopLevelNodesInOrder) {
    for (Container container : kContainers) {
        const auto scene = HierarchyScene();
        const ReadBack back = WriteAndRead(*scene, container, kEachNode);
        EXPECT_EQ(back.json["asset"]["version"], "2.0");
        EXPECT_EQ(back.json["scene"], 0);
        // A single root at index 0 is what lets the other tests ask for ChildNames(0) to get the
        // top level.
        EXPECT_EQ(back.json["scenes"][0]["nodes"], Json::array({0}));
        // glTF lists a matrix column by column, so the columns here are (1,0,0), (0,0,-1) and
        // (0,1,0): x stays, y goes to -Z and z goes to Y. The drawing point (1,2,3) lands at
        // (1,3,-2).
        EXPECT_EQ(back.json["nodes"][0]["matrix"], Json::array({1, 0, 0, 0, 0, 0, -1, 0, 0, 1, 0, 0, 0, 0, 0, 1}));
        EXPECT_EQ(back.ChildNames(0), (std::vector<std::string>{"Group", "Camera", "Deep"}));
        EXPECT_EQ(back.ChildNames(back.NodeNamed("Group")), (std::vector<std::string>{"Turned", "Sheared"}));
        EXPECT_EQ(back.ChildNames(back.NodeNamed("Turned")), (std::vector<std::string>{"Mirrored"}));
        EXPECT_EQ(back.ChildNames(back.NodeNamed("Sheared")), (std::vector<std::string>{"Below sheared"}));
        EXPECT_EQ(back.json["nodes"].size(), 29u) << Named(container);  // root, 8 named, 20 levels
    }
}

TEST(GltfDocument, DrawingPointsLandAtXThenZThenMinusY) {
    struct Case {
        scene::Transform place;
        Vec3 corner;  // of the unit square, in the node
        Vec3 landing;
    };
    // Landing is (x, z, -y) of the placed corner. With Turn(90) the corner (1,0,0) comes to
    // (0,1,0) in the drawing and so lands at (0,0,-1). In the last case the translation acts
    // first: z goes from 0 to 1 and is then scaled to -2, which gives the drawing point (0,1,-2)
    // and the landing (0,-2,-1).
    const Case cases[] = {
        {scene::Transform{}, {1, 1, 0}, {1, 0, -1}},
        {Translation(1, 2, 3), {0, 0, 0}, {1, 3, -2}},
        {Translation(1, 2, 3), {1, 0, 0}, {2, 3, -2}},
        {Turn(90), {1, 0, 0}, {0, 0, -1}},
        {Scale(1, 1, -2).Then(Translation(0, 0, 1)), {0, 1, 0}, {0, -2, -1}},
    };
    for (const Case& c : cases) {
        scene::Scene scene;
        WithTransform(WithMesh(scene.Root().AddChild("Square"), Square()), c.place);
        const ReadBack back = WriteAndRead(scene, Container::Binary, kEachNode);
        const std::vector<Vec3> world = back.WorldPositions(static_cast<std::size_t>(back.NodeNamed("Square")));
        // The order in which the writer puts the vertices is not part of the promise, so the
        // landing point may be any of them. Checking one corner that is not symmetric under the
        // transform is enough to tell a wrong turn or a wrong order.
        const bool found = std::any_of(world.begin(), world.end(), [&](const Vec3& p) {
            return std::fabs(p[0] - c.landing[0]) < 1e-6 && std::fabs(p[1] - c.landing[1]) < 1e-6 &&
                   std::fabs(p[2] - c.landing[2]) < 1e-6;
        });
        EXPECT_TRUE(found) << c.corner[0] << "," << c.corner[1] << "," << c.corner[2] << " should land at "
                           << c.landing[0] << "," << c.landing[1] << "," << c.landing[2];
    }
}

// Every written vertex is a drawing vertex of its node, turned to Y up, and no corner
// of the node's faces is lost: whatever transforms the file had to move into meshes.
TEST(GltfDocument, EveryMeshStaysWhereTheDrawingHasIt) {
    for (const Sample& sample : Samples()) {
        const auto scene = sample.make();
        const ReadBack back = WriteAndRead(*scene, Container::Binary, kEachNode);
        // The index runs over the file's nodes, since WorldPositions wants a file index; the way
        // back to the scene goes by name.
        for (std::size_t i = 0; i < back.json["nodes"].size(); ++i) {
            const Json& node = back.json["nodes"][i];
            if (!node.contains("mesh")) continue;
            const std::string name = node.value("name", std::string());
            const scene::Node* source = scene->FindNode(name);
            // An assertion rather than an expectation, because the source is dereferenced right
            // below.
            ASSERT_NE(source, nullptr) << sample.name << ": " << name;
            std::vector<Vec3> expected;
            // The expected points are turned here by hand, (x, y, z) to (x, z, -y), as the scene
            // knows nothing of the root's matrix: (4,5,6) becomes (4,6,-5).
            for (const Vec3& p : DrawingWorldPositions(*source)) expected.push_back({p[0], p[2], -p[1]});
            for (const Vec3& p : back.WorldPositions(i)) {
                const bool known = std::any_of(expected.begin(), expected.end(), [&](const Vec3& q) {
                    // The tolerance leaves room for positions stored as floats and for products of
                    // transforms along the chain of parents.
                    return std::fabs(p[0] - q[0]) < 1e-4 && std::fabs(p[1] - q[1]) < 1e-4 &&
                           std::fabs(p[2] - q[2]) < 1e-4;
                });
                EXPECT_TRUE(known) << sample.name << ": " << name << " at " << p[0] << "," << p[1] << "," << p[2];
            }
        }
    }
}

TEST(GltfDocument, TransformsTheFileCannotStateMoveIntoTheMeshesBelow) {
    const auto scene = HierarchyScene();
    const ReadBack back = WriteAndRead(*scene, Container::Binary, kEachNode);
    const Json& turned = back.json["nodes"][back.NodeNamed("Turned")];
    EXPECT_EQ(turned["scale"], Json::array({2, 2, 2}));
    // glTF orders a quaternion x, y, z, w, so element 3 is the cosine of half the angle. acos(-1)
    // / 12 is 15 degrees, which makes the turn 30 degrees and the value about 0.9659.
    EXPECT_NEAR(turned["rotation"][3].get<double>(), std::cos(std::acos(-1.0) / 12), 1e-15);
    // A mirroring needs no move into the mesh: a negative scale on one axis states it.
    EXPECT_EQ(back.json["nodes"][back.NodeNamed("Mirrored")]["scale"], Json::array({-1, 1, 1}));
    // Translation, rotation and scale together cannot express a shear, and glTF asks that a matrix
    // be decomposable into them. A node below the shear inherits it, so it must be free of these
    // keys as well. A translation is not ruled out here.
    for (const char* name : {"Sheared", "Below sheared", "Camera"}) {
        for (const char* key : {"matrix", "rotation", "scale"}) EXPECT_FALSE(back.json["nodes"][back.NodeNamed(name)].contains(key)) << name;
    }
}

TEST(GltfDocument, FacesBecomeTrianglesWithFlatUnitNormalsAndDegenerateFacesGo) {
    struct Case {
        const char* node;
        std::size_t indices;  // 0: the node has no mesh
        std::size_t vertices;
    };
    // A face of n corners gives n - 2 triangles: the pentagon has 3 triangles, so 9 indices over 5
    // vertices, and the L shape has 4, so 12 over 6. The box has 6 faces of 2 triangles, 36
    // indices, but 24 vertices instead of 8, because a corner needs a separate vertex for each of
    // the three flat normals that meet there.
    const Case cases[] = {
        {"Triangle", 3, 3},       {"Quad", 6, 4},         {"Box", 36, 24},
        {"Pentagon", 9, 5},       {"L shape", 12, 6},     {"Arrow head", 6, 4},
        {"Some degenerate", 6, 4}, {"All degenerate", 0, 0}, {"Square with midpoints", 9, 5},
    };
    for (Container container : kContainers) {
        const auto scene = FacesScene();
        const ReadBack back = WriteAndRead(*scene, container, kEachNode);
        for (const Case& c : cases) {
            const int at = back.NodeNamed(c.node);
            // Even the node whose faces are all degenerate must be in the file; it loses its mesh,
            // not its place in the tree.
            ASSERT_GE(at, 0) << c.node;
            const Json& node = back.json["nodes"][static_cast<std::size_t>(at)];
            // Both directions count: a mesh that should be there and one that should not. Stopping
            // here keeps the lookups below from following a missing key.
            ASSERT_EQ(node.contains("mesh"), c.indices > 0) << c.node;
            if (c.indices == 0) continue;
            const Json& primitive = back.json["meshes"][node["mesh"].get<std::size_t>()]["primitives"][0];
            const std::vector<std::uint32_t> indices = back.Indices(primitive["indices"]);
            const std::vector<float> positions = back.Floats(primitive["attributes"]["POSITION"]);
            const std::vector<float> normals = back.Floats(primitive["attributes"]["NORMAL"]);
            EXPECT_EQ(indices.size(), c.indices) << c.node;
            EXPECT_EQ(positions.size(), 3 * c.vertices) << c.node;
            ASSERT_EQ(normals.size(), positions.size()) << c.node;
            // An index equal to the vertex count would already point past the last vertex.
            for (std::uint32_t index : indices) EXPECT_LT(index, c.vertices) << c.node;
            for (std::size_t i = 0; i < normals.size(); i += 3) {
                // Normals lie in the buffer as three floats per vertex, so each step of 3 takes
                // one whole vector.
                const double length = std::sqrt(normals[i] * normals[i] + normals[i + 1] * normals[i + 1] +
                                                normals[i + 2] * normals[i + 2]);
                EXPECT_NEAR(length, 1.0, 1e-6) << c.node;
            }
            // The stated bounds are those of the floats written.
            const Json& accessor = back.json["accessors"][primitive["attributes"]["POSITION"].get<std::size_t>()];
            // One axis at a time: k picks x, y or z of the first vertex, and steps of 3 stay on
            // that axis.
            for (std::size_t k = 0; k < 3; ++k) {
                float low = positions[k], high = positions[k];
                for (std::size_t i = k; i < positions.size(); i += 3) {
                    low = std::min(low, positions[i]);
                    high = std::max(high, positions[i]);
                }
                // Compared exactly, after reading the JSON number as a float. Bounds computed from
                // the doubles before rounding could lie beside the stored values and would fail
                // here.
                EXPECT_EQ(accessor["min"][k].get<float>(), low) << c.node;
                EXPECT_EQ(accessor["max"][k].get<float>(), high) << c.node;
            }
        }
    }
}

// More vertices than one block of the writer's, in several meshes and both containers:
// the faces of a plane share every vertex, and each triangle corner is its quad's.
TEST(GltfDocument, VerticesAreSharedAndFollowTheFacesAcrossManyBlocks) {
    // 120 cells a side give 121 x 121 = 14641 vertices and 14400 quads, which is 86400 triangle
    // indices in each mesh.
    constexpr std::uint32_t kCells = 120;
    scene::MeshData grid;
    for (std::uint32_t y = 0; y <= kCells; ++y) {
        // The grid slopes, z = x / 2, so that its normal is not along an axis. All coordinates are
        // multiples of one half, which floats hold exactly; the exact comparison below relies on
        // that.
        for (std::uint32_t x = 0; x <= kCells; ++x) grid.positions.insert(grid.positions.end(), {double(x), double(y), 0.5 * x});
    }
    for (std::uint32_t y = 0; y < kCells; ++y) {
        for (std::uint32_t x = 0; x < kCells; ++x) {
            // Rows are kCells + 1 vertices long, so the vertex above a is a + 121. The cell x = 0,
            // y = 1 starts at 121 and has the corners 121, 122, 243, 242, in order around the
            // quad.
            const std::uint32_t a = y * (kCells + 1) + x;
            grid.faceIndices.insert(grid.faceIndices.end(), {a, a + 1, a + kCells + 2, a + kCells + 1});
            grid.faceSizes.push_back(4);
        }
    }
    scene::Scene scene;
    for (const char* name : {"First", "Second"}) WithMesh(scene.Root().AddChild(name), grid);
    for (Container container : kContainers) {
        const ReadBack back = WriteAndRead(scene, container, kEachNode);
        for (const char* name : {"First", "Second"}) {
            const Json& node = back.json["nodes"][back.NodeNamed(name)];
            const Json& primitive = back.json["meshes"][node["mesh"].get<std::size_t>()]["primitives"][0];
            const std::vector<float> positions = back.Floats(primitive["attributes"]["POSITION"]);
            const std::vector<std::uint32_t> indices = back.Indices(primitive["indices"]);
            // One vertex per grid point: were corners not shared between faces, there would be
            // four per quad, 57600 instead of 14641.
            ASSERT_EQ(positions.size(), 3 * grid.VertexCount()) << name;
            ASSERT_EQ(indices.size(), 6 * grid.faceSizes.size()) << name;
            // Mismatches are counted and reported once, as there are 259200 comparisons per mesh
            // and one misplaced block would otherwise flood the log.
            std::size_t mismatches = 0;
            for (std::size_t face = 0; face < grid.faceSizes.size(); ++face) {
                const std::uint32_t* quad = &grid.faceIndices[4 * face];
                // The quad is split from its first corner into the triangles 0, 1, 2 and 0, 2, 3.
                // The comparison follows this order, so a different split of the same quad would
                // count as a mismatch.
                const std::uint32_t corners[] = {quad[0], quad[1], quad[2], quad[0], quad[2], quad[3]};
                for (std::size_t i = 0; i < 6; ++i) {
                    for (std::size_t k = 0; k < 3; ++k) {
                        // The file holds positions relative to the node's translation, which has
                        // to be added back and must therefore be stated on the node. No axes are
                        // swapped, since the turn to Y up sits in the root above.
                        const double written = positions[3 * indices[6 * face + i] + k] + node["translation"][k].get<double>();
                        if (written != grid.positions[3 * corners[i] + k]) ++mismatches;
                    }
                }
            }
            EXPECT_EQ(mismatches, 0u) << name << Named(container);
            const std::vector<float> normals = back.Floats(primitive["attributes"]["NORMAL"]);
            // The plane z = x / 2 has the normal (-1, 0, 2) / sqrt(5). The last float of the array
            // is the z of the last vertex's normal, about 0.894.
            EXPECT_NEAR(normals.back(), 2 / std::sqrt(5.0), 1e-6) << name;
        }
    }
}

TEST(GltfDocument, EachTriangleTurnsWithItsNormal) {
    const auto scene = FacesScene();
    const ReadBack back = WriteAndRead(*scene, Container::Binary, kEachNode);
    for (const Json& mesh : back.json["meshes"]) {
        const Json& primitive = mesh["primitives"][0];
        const std::vector<std::uint32_t> indices = back.Indices(primitive["indices"]);
        const std::vector<float> p = back.Floats(primitive["attributes"]["POSITION"]);
        const std::vector<float> n = back.Floats(primitive["attributes"]["NORMAL"]);
        for (std::size_t t = 0; t < indices.size(); t += 3) {
            // Offsets of the three corners' first floats, the same in the position and the normal
            // array.
            const std::size_t a = 3 * indices[t], b = 3 * indices[t + 1], c = 3 * indices[t + 2];
            double cross[3];
            for (std::size_t k = 0; k < 3; ++k) {
                const std::size_t k1 = (k + 1) % 3, k2 = (k + 2) % 3;
                // Component k of (b - a) x (c - a), with the other two axes taken in cyclic order:
                // k = 0 uses y and z, k = 1 uses z and x.
                cross[k] = (p[b + k1] - p[a + k1]) * (p[c + k2] - p[a + k2]) -
                           (p[b + k2] - p[a + k2]) * (p[c + k1] - p[a + k1]);
            }
            // A counterclockwise triangle is a front face in glTF, so its cross product must point
            // the way of the normal. The comparison is strict, hence a triangle without area fails
            // too. The normal of corner a stands for all three, as shading is flat.
            EXPECT_GT(cross[0] * n[a] + cross[1] * n[a + 1] + cross[2] * n[a + 2], 0)
                << mesh.value("name", "") << ", triangle " << t / 3;
        }
    }
}

TEST(GltfDocument, LibraryMaterialsKeepTheirNamesAndLooksAndWireColoursShareOne) {
    const auto scene = MaterialsScene();
    const ReadBack back = WriteAndRead(*scene, Container::Embedded, kEachNode);
    const Json& materials = back.json["materials"];
    // Follows node, mesh, first primitive and material index. It returns a reference into the
    // parsed file, not a copy, so that comparing two addresses below tells whether two nodes use
    // the very same entry and not merely an equal one.
    const auto materialOf = [&](const char* node) -> const Json& {
        const Json& mesh = back.json["meshes"][back.json["nodes"][back.NodeNamed(node)]["mesh"].get<std::size_t>()];
        return materials[mesh["primitives"][0]["material"].get<std::size_t>()];
    };
    ASSERT_EQ(materials.size(), 5u);  // three of the library, "Unused" not; two wire colours
    EXPECT_EQ(materialOf("Wand Süd")["name"], "Brick");
    EXPECT_EQ(&materialOf("Wand Süd"), &materialOf("Wand Nord"));
    EXPECT_EQ(materialOf("Geländer")["name"], "Stahl gebürstet");
    EXPECT_EQ(materialOf("窓")["name"], "ガラス ✓");
    EXPECT_EQ(&materialOf("Red A"), &materialOf("Red B"));
    EXPECT_NE(&materialOf("Red A"), &materialOf("Grey"));

    const Json& brick = materialOf("Wand Süd")["pbrMetallicRoughness"];
    // glTF colour factors are linear while drawing colours are sRGB: a channel of 178 becomes
    // 0.445201, not 178 / 255 = 0.698.
    EXPECT_NEAR(brick["baseColorFactor"][0].get<double>(), 0.445201, 1e-6);
    EXPECT_NEAR(brick["baseColorFactor"][1].get<double>(), 0.015996, 1e-6);
    EXPECT_EQ(brick["baseColorFactor"][3], 1.0);
    EXPECT_EQ(brick["metallicFactor"], 0.0);
    EXPECT_EQ(brick["roughnessFactor"], 0.9);
    const Json& steel = materialOf("Geländer")["pbrMetallicRoughness"];
    EXPECT_EQ(steel["metallicFactor"], 1.0);  // clamped
    EXPECT_EQ(steel["roughnessFactor"], 1.0);
    const Json& glass = materialOf("窓")["pbrMetallicRoughness"];
    // A library material without a colour leaves the factor out, and glTF then takes white.
    EXPECT_FALSE(glass.contains("baseColorFactor"));
    EXPECT_EQ(glass["metallicFactor"], 0.0);
    const Json& grey = materialOf("Grey")["pbrMetallicRoughness"];
    // The same value LinearChannel gives for a channel of 128.
    EXPECT_NEAR(grey["baseColorFactor"][0].get<double>(), 0.215861, 1e-6);
    EXPECT_EQ(grey["baseColorFactor"][0], grey["baseColorFactor"][2]);
}

TEST(LinearChannel, FollowsTheSrgbCurve) {
    // The curve is a straight line up to 0.04045 and a power above it. 10 / 255 = 0.0392 is still
    // on the line and is divided by 12.92; 11 / 255 = 0.0431 is the first channel on the power
    // side. 300 is past the channel range and is held at 1.
    const std::pair<unsigned, double> cases[] = {
        {0, 0.0}, {10, 10 / 255.0 / 12.92}, {11, 0.0033465}, {128, 0.2158605}, {188, 0.5028865}, {255, 1.0}, {300, 1.0},
    };
    for (const auto& [channel, linear] : cases) EXPECT_NEAR(gltf::LinearChannel(channel), linear, 1e-7) << channel;
}

TEST(GltfDocument, NodesThatDoNotRenderGoUnlessNodesBelowThemRender) {
    const auto scene = NonRenderableScene();
    const ReadBack back = WriteAndRead(*scene, Container::Binary, kEachNode);
    // The holder stays for the sake of the node below it that renders.
    EXPECT_EQ(back.ChildNames(0), (std::vector<std::string>{"Hidden holder", "Visible"}));
    const Json& holder = back.json["nodes"][back.NodeNamed("Hidden holder")];
    EXPECT_FALSE(holder.contains("mesh"));
    // The holder's transform has to stay as well, or the shown node below it would move by 5.
    EXPECT_EQ(holder["translation"][0], 5);
    EXPECT_EQ(back.ChildNames(back.NodeNamed("Hidden holder")), (std::vector<std::string>{"Shown"}));
    // NodeNamed gives -1 for a name that is not in the file.
    for (const char* gone : {"Hidden", "All hidden", "Hidden too"}) EXPECT_EQ(back.NodeNamed(gone), -1) << gone;
    EXPECT_EQ(back.json["meshes"].size(), 2u);
}

TEST(GltfDocument, DrawingOriginsAreKeptInExtras) {
    const auto scene = DrawingScene();
    const ReadBack back = WriteAndRead(*scene, Container::Binary, kEachNode);
    // The whole object is compared, so a key too many fails just like a missing one. The second
    // node has no trueColor entry, and the key must then be absent rather than empty.
    EXPECT_EQ(back.json["nodes"][back.NodeNamed("3DFACE 2F")]["extras"],
              Json({{"aci", 1}, {"layer", "A-WALL"}, {"handle", "2F"}, {"trueColor", "#FA0A0A"}}));
    EXPECT_EQ(back.json["nodes"][back.NodeNamed("Fenster")]["extras"],
              Json({{"aci", 7}, {"layer", "Fenster-Ebene"}, {"handle", "A0"}}));
    EXPECT_FALSE(back.json["nodes"][back.NodeNamed("A-WALL")].contains("extras"));
}

TEST(GltfDocument, AChainOfAnyDepthIsWrittenAndNamesItsPlace) {
    scene::Scene scene;
    scene::Node* level = &scene.Root();
    // Deep enough that code going one call deeper per level would risk running out of stack.
    constexpr int kDepth = 200000;
    for (int i = 0; i < kDepth; ++i) level = &WithTransform(level->AddChild(), Translation(0, 0, 1));
    WithMesh(level->AddChild("Bottom"), Square());
    const ReadBack back = WriteAndRead(scene, Container::Binary, kEachNode);
    // The chain, the root above it and the node at the bottom.
    ASSERT_EQ(back.json["nodes"].size(), kDepth + 2u);
    const std::vector<Vec3> world = back.WorldPositions(static_cast<std::size_t>(back.NodeNamed("Bottom")));
    // 200000 steps of 1 along the drawing's Z add up along Y in the file. Whole numbers of this
    // size are exact, so no tolerance is needed.
    EXPECT_EQ(world[0], (Vec3{0, kDepth, 0}));

    // A lead byte with nothing after it is not valid UTF-8. It goes beside the node at the bottom,
    // so the error's place lies below the whole chain.
    level->AddChild("\xC3");
    const std::string place = gltf::WriteGltfBytes(scene, Container::Binary, kEachNode).error.place;
    // rfind from position 0 can match only at the start. The place begins with the real path from
    // the root, and the text with " levels>" shows that the long middle is summed up rather than
    // spelled out.
    EXPECT_EQ(place.rfind("root.children[0].children[0]", 0), 0u) << place;
    EXPECT_NE(place.find(" levels>"), std::string::npos) << place;
}

TEST(GltfDocument, ASceneWithoutMeshesHasNoBuffer) {
    for (Container container : kContainers) {
        scene::Scene scene;
        scene.Root().AddChild("Layer").AddChild("Helper").WithObject(HELPER_CLASS_ID);
        WithMesh(scene.Root().AddChild("Hidden").WithRenderable(false), Square());
        const gltf::GltfBytes written = gltf::WriteGltfBytes(scene, container, kEachNode);
        ASSERT_TRUE(written) << written.error.Text();
        // Read back by hand instead of through WriteAndRead, because the size of the raw bytes is
        // needed below.
        const ReadBack back =
            container == Container::Binary ? FromBinary(written.bytes) : FromEmbedded(written.bytes);
        for (const char* key : {"buffers", "bufferViews", "accessors", "meshes", "materials"}) {
            EXPECT_FALSE(back.json.contains(key)) << key << Named(container);
        }
        // The hidden node goes although it has a mesh, while the layer stays although nothing in
        // it gives one.
        EXPECT_EQ(back.ChildNames(0), std::vector<std::string>{"Layer"});
        if (container == Container::Binary) {
            // A .glb starts with a 12 byte header and the 8 byte header of the JSON chunk, whose
            // length is at bytes 12 to 15, lowest first. The two low bytes are enough for a
            // document this small: 0x2C and 0x01 mean 300, so 320 bytes in all. Equality shows
            // that no binary chunk follows. The masks keep a negative char from lowering the sum.
            EXPECT_EQ(written.bytes.size(), 20 + (written.bytes[12] & 0xFF) + 256u * (written.bytes[13] & 0xFF));
        }
    }
}

TEST(GltfDocument, BothContainersHoldTheSameDocumentAndData) {
    for (const Sample& sample : Samples()) {
        const auto scene = sample.make();
        const ReadBack binary = WriteAndRead(*scene, Container::Binary, kEachNode);
        const ReadBack embedded = WriteAndRead(*scene, Container::Embedded, kEachNode);
        // Copies, since the parts that may differ are cut out of both before the comparison.
        Json a = binary.json, b = embedded.json;
        // Images are the one thing each keeps its own way: after the geometry in the
        // .glb's buffer, as data URIs of their own in the .gltf.
        std::string geometry = binary.data;
        if (a.contains("images")) {
            ASSERT_EQ(a["images"].size(), b["images"].size()) << sample.name;
            // The geometry's views come first, so the first image's view marks the end of the
            // geometry, both in the list of views and, by its offset, in the buffer.
            const std::size_t firstView = a["images"][0]["bufferView"];
            geometry.resize(a["bufferViews"][firstView]["byteOffset"].get<std::size_t>());
            for (std::size_t i = 0; i < a["images"].size(); ++i) {
                const auto& view = a["bufferViews"][a["images"][i]["bufferView"].get<std::size_t>()];
                const std::string uri = b["images"][i]["uri"];
                // What follows the comma of a data URI is the base64 text; decoded, it must be the
                // same bytes as the image's slice of the .glb buffer.
                EXPECT_EQ(binary.data.substr(view["byteOffset"], view["byteLength"]),
                          DecodeBase64(uri.substr(uri.find(',') + 1)))
                    << sample.name;
            }
            // Dropping the image views and setting the length to that of the geometry turns the
            // .glb's document into what it would be without images.
            a["bufferViews"].erase(a["bufferViews"].begin() + static_cast<std::ptrdiff_t>(firstView),
                                   a["bufferViews"].end());
            a["buffers"][0]["byteLength"] = geometry.size();
            a.erase("images");
            b.erase("images");
        }
        EXPECT_EQ(geometry, embedded.data) << sample.name;
        // The .gltf carries its buffer as a URI and the .glb does not. A scene without meshes has
        // no buffers at all, hence the check.
        if (b.contains("buffers")) b["buffers"][0].erase("uri");
        EXPECT_EQ(a, b) << sample.name;
    }
}

TEST(GltfDocument, TextsThatAreNotUtf8AndBrokenMeshesAreRefusedWithTheirPlace) {
    using Kind = files::FileErrorKind;
    struct Case {
        const char* name;
        std::function<void(scene::Scene&)> spoil;
        Kind kind;
        const char* place;
        const char* detail;
    };
    const char* const kNotUtf8 = "not valid UTF-8 text";
    // Each text breaks UTF-8 in its own way: \xE4 announces two more bytes that do not come,
    // \xC0\x80 is an overlong zero, \xFF occurs nowhere in UTF-8, \xED\xA0\x80 is a surrogate and
    // \xC3 is cut short. Texts that do not reach the file, of a hidden node or an unused material,
    // are no error. The place counts in the scene's library: "materials[1]" is right although
    // Brick, at 0, is used by no node. Index 4 is the first one past a square's vertices 0 to 3.
    const Case cases[] = {
        {"node name", [](scene::Scene& s) { s.Root().Child(1).AddChild("Gl\xE4s"); },
         Kind::Encoding, "root.children[1].children[0].name", kNotUtf8},
        {"hidden node name", [](scene::Scene& s) { s.Root().Child(1).AddChild("Gl\xE4s").WithRenderable(false); },
         Kind::None, "", ""},
        {"library material", [](scene::Scene& s) { s.Root().Child(0).WithMaterial(&s.AddMaterial("Ziegel \xC0\x80")); },
         Kind::Encoding, "materials[1]", kNotUtf8},
        {"unused library material", [](scene::Scene& s) { s.AddMaterial("\xFF"); }, Kind::None, "", ""},
        {"layer", [](scene::Scene& s) { s.Root().Child(0).EditDetail().origin = s.Origin(1, "\xED\xA0\x80", "1"); },
         Kind::Encoding, "root.children[0].layer", kNotUtf8},
        {"handle", [](scene::Scene& s) { s.Root().Child(0).EditDetail().origin = s.Origin(1, "0", "\xC3"); },
         Kind::Encoding, "root.children[0].handle", kNotUtf8},
        {"face index", [](scene::Scene& s) { Spoil(s.Root().Child(0), [](scene::MeshData& m) { m.faceIndices[2] = 4; }); },
         Kind::Content, "root.children[0].mesh", "face vertex index 4 past the mesh's 4 vertices"},
        {"face sizes", [](scene::Scene& s) { Spoil(s.Root().Child(0), [](scene::MeshData& m) { m.faceSizes[0] = 5; }); },
         Kind::Content, "root.children[0].mesh", "the face sizes add up to 5 vertex indices, the mesh has 4"},
    };
    for (const Case& c : cases) {
        // A new scene for each case, so that no damage carries over. Wall is child 0 and Group
        // child 1, which the expected places build on.
        scene::Scene scene;
        scene.AddMaterial("Brick");
        WithMesh(scene.Root().AddChild("Wall"), Square());
        WithMesh(scene.Root().AddChild("Group"), Square());
        c.spoil(scene);
        for (Container container : kContainers) {
            const gltf::GltfBytes written = gltf::WriteGltfBytes(scene, container, kEachNode);
            EXPECT_EQ(written.error.kind, c.kind) << c.name << Named(container);
            EXPECT_EQ(written.error.place, c.place) << c.name << Named(container);
            EXPECT_EQ(written.error.detail, c.detail) << c.name << Named(container);
            // Bytes and error exclude each other: a refused scene leaves no partial output, and an
            // accepted one is not empty.
            EXPECT_EQ(written.bytes.empty(), static_cast<bool>(written.error)) << c.name;
        }
    }
}

}  // namespace
