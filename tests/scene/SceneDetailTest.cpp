#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "scene/Scene.h"

namespace {

scene::MeshData Fan(std::uint32_t corners, double offset) {
    scene::MeshData mesh;
    for (std::uint32_t i = 0; i < corners; ++i) {
        mesh.positions.insert(mesh.positions.end(), {offset + i, offset - i, 1e7 + offset + 0.001 * i});
    }
    for (std::uint32_t i = 1; i + 1 < corners; ++i) {
        mesh.faceIndices.insert(mesh.faceIndices.end(), {0, i, i + 1});
        mesh.faceSizes.push_back(3);
    }
    return mesh;
}

void ExpectSame(const scene::Mesh& stored, const scene::MeshData& made) {
    EXPECT_EQ(stored.positions, made.positions);
    EXPECT_EQ(stored.faceIndices, made.faceIndices);
    EXPECT_EQ(stored.faceSizes, made.faceSizes);
    EXPECT_EQ(stored.VertexCount(), made.VertexCount());
    EXPECT_EQ(stored.Empty(), made.Empty());
}

// Meshes of every size side by side in one store: none may overlap another or lose a
// digit, neither the ones in a shared chunk nor one too large for any chunk.
TEST(SceneMesh, MeshesOfEverySizeKeepTheirValuesAsTheStoreGrows) {
    scene::Scene scene;
    std::vector<scene::MeshData> made;
    made.push_back({});                                        // no faces at all
    made.push_back({{0, 0, 0, 1, 0, 0, 0, 1}, {0, 1, 2}, {3}});  // positions not in threes, as given
    for (std::uint32_t i = 0; i < 20000; ++i) made.push_back(Fan(3 + i % 7, i));
    made.push_back(Fan(400000, -5));  // larger than a chunk
    made.push_back(Fan(4, 9));
    std::vector<scene::MeshRef> stored;
    for (const scene::MeshData& mesh : made) stored.push_back(scene.AddMesh(mesh));
    for (std::size_t i = 0; i < made.size(); ++i) {
        SCOPED_TRACE(i);
        ExpectSame(*stored[i], made[i]);
        if (HasFailure()) break;
    }
    EXPECT_LT(scene.Meshes().Taken(), 2 * (sizeof(scene::Mesh) * made.size() + 8 * 3 * 400000 + 4 * 6 * 400000 +
                                              20000 * (8 * 3 * 9 + 4 * 4 * 7)));
    std::string place, text;
    EXPECT_TRUE(scene::FindMeshProblem(*stored[1], place, text));
    EXPECT_EQ(place, ".positions");
}

// What the placements of a block do with its meshes: one mesh for all; a node given a
// changed mesh has another one, and the others keep theirs.
TEST(SceneMesh, CopiesShareTheMeshAndAChangedMeshIsAnotherOne) {
    scene::Scene scene;
    scene::Node& first = scene.Root().AddChild("First").WithGeometry();
    scene::Node& second = scene.Root().AddChild("Second").WithGeometry();
    const scene::MeshData square{{0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0}, {0, 1, 2, 3}, {4}};
    first.EditDetail().mesh = scene.AddMesh(square);
    second.EditDetail().mesh = first.Detail()->mesh;
    const scene::Mesh* shared = &*first.Detail()->mesh;
    EXPECT_EQ(&*second.Detail()->mesh, shared);

    scene::MeshData changed = second.Detail()->mesh->ToData();
    changed.positions[0] = 42;
    second.EditDetail().mesh = scene.AddMesh(changed);
    EXPECT_NE(&*second.Detail()->mesh, shared);
    EXPECT_EQ(first.Detail()->mesh->positions[0], 0);
    EXPECT_EQ(second.Detail()->mesh->positions[0], 42);
    EXPECT_EQ(second.Detail()->mesh->faceIndices, square.faceIndices);

    scene::MeshRef moved = std::move(first.EditDetail().mesh);
    EXPECT_EQ(&*moved, shared);
}

// Most entities of a drawing are one polygon over their corners in order: such a mesh
// keeps neither index list and reads back as it was given; any other stays as given.
TEST(SceneMesh, OnePolygonOverItsCornersInOrderKeepsNoListsAndReadsBackTheSame) {
    const auto polygon = [](std::uint32_t corners) {
        scene::MeshData mesh = Fan(corners, 1e6);
        mesh.faceIndices.clear();
        for (std::uint32_t i = 0; i < corners; ++i) mesh.faceIndices.push_back(i);
        mesh.faceSizes = {corners};
        return mesh;
    };
    struct Case {
        const char* name;
        scene::MeshData mesh;
        bool onePolygon;
    };
    scene::MeshData outOfOrder = polygon(4);
    std::swap(outOfOrder.faceIndices[1], outOfOrder.faceIndices[2]);
    scene::MeshData spareVertex = polygon(4);
    spareVertex.positions.insert(spareVertex.positions.end(), {7, 8, 9});
    scene::MeshData twoFaces = polygon(3);
    twoFaces.faceIndices.insert(twoFaces.faceIndices.end(), {0, 1, 2});
    twoFaces.faceSizes.push_back(3);
    scene::MeshData shortSize = polygon(4);
    shortSize.faceSizes = {3};
    const Case cases[] = {
        {"triangle", polygon(3), true},
        {"quad", polygon(4), true},
        {"largest counted", polygon(256), true},
        {"one corner more", polygon(257), false},
        {"corners out of order", outOfOrder, false},
        {"a vertex no face uses", spareVertex, false},
        {"two faces", twoFaces, false},
        {"fewer indices than the face size", shortSize, false},
    };
    scene::Scene scene;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t before = scene.Meshes().Taken();
        const scene::MeshRef stored = scene.AddMesh(c.mesh);
        ExpectSame(*stored, c.mesh);
        EXPECT_EQ(stored->IsOnePolygon(), c.onePolygon);
        // Its counts and positions, in pieces of 16 bytes: no room for an index.
        if (c.onePolygon) {
            EXPECT_LT(scene.Meshes().Taken() - before, 32 + c.mesh.positions.size() * sizeof(double));
        }
        std::string place, text;
        EXPECT_EQ(scene::FindMeshProblem(*stored, place, text), scene::FindMeshProblem(c.mesh, place, text));
    }
}

TEST(DrawingOrigin, LayersAreKeptOnceAndHandlesReadBackAsTheyWereGiven) {
    scene::Scene scene;
    const scene::DrawingOrigin wall = scene.Origin(1, "A-WALL", "2F");
    const scene::DrawingOrigin door = scene.Origin(3, "A-WALL", "30", scene::Rgb(1, 2, 3));
    const scene::DrawingOrigin other = scene.Origin(5, "A-DOOR", "31");
    EXPECT_EQ(wall.Layer(), "A-WALL");
    EXPECT_EQ(&wall.Layer(), &door.Layer());
    EXPECT_EQ(other.Layer(), "A-DOOR");
    EXPECT_EQ(door.aci, 3);
    EXPECT_EQ(door.trueColor, scene::Rgb(1, 2, 3));
    EXPECT_FALSE(wall.trueColor);
    // Black is a true colour like any other, not none.
    const scene::DrawingOrigin black = scene.Origin(255, "A-WALL", "32", scene::Rgb(0, 0, 0));
    ASSERT_TRUE(black.trueColor);
    EXPECT_EQ(*black.trueColor, 0u);
    EXPECT_EQ(black.aci, 255);
    EXPECT_NE(black.trueColor, wall.trueColor);
    EXPECT_EQ(scene.Origin(7, "", "").Layer(), "");
    EXPECT_EQ(scene::DrawingOrigin().Layer(), "");
    EXPECT_EQ(scene.Names().Size(), 2u);

    // Numbers as drawings write them, and texts that only look like numbers.
    for (const char* handle : {"0", "1F", "A0", "FFFFFFFFFFFFFFF", "FFFFFFFFFFFFFFFF", "123456789ABCDEF01", "00FF", "0",
                               "ff", "1f", "I1", "-1", " 1", "\xC3", "Gl\xC3\xA4s"}) {
        const scene::DrawingOrigin origin = scene.Origin(1, "0", handle);
        EXPECT_EQ(origin.Handle(), handle);
        EXPECT_TRUE(origin.HasHandle()) << handle;
    }
    const scene::DrawingOrigin none = scene.Origin(1, "0", "");
    EXPECT_FALSE(none.HasHandle());
    EXPECT_EQ(none.Handle(), "");
}

TEST(Scene, NodesOfOneSuperclassShowOneObjectOfIt) {
    scene::Scene scene;
    scene::Node& wall = scene.Root().AddChild("Wall").WithGeometry();
    scene::Node& door = scene.Root().AddChild("Door").WithGeometry();
    scene::Node& lamp = scene.Root().AddChild("Lamp").WithObject(LIGHT_CLASS_ID);
    EXPECT_EQ(wall.GetObjectRef(), door.GetObjectRef());
    EXPECT_NE(lamp.GetObjectRef(), wall.GetObjectRef());
    EXPECT_EQ(lamp.GetObjectRef()->SuperClassID(), LIGHT_CLASS_ID);
    door.WithObject(LIGHT_CLASS_ID);
    EXPECT_EQ(door.GetObjectRef(), lamp.GetObjectRef());
    EXPECT_EQ(wall.GetObjectRef()->SuperClassID(), GEOMOBJECT_CLASS_ID);
    wall.WithoutObject();
    EXPECT_EQ(wall.GetObjectRef(), nullptr);
    EXPECT_FALSE(wall.HasObject());
}

}  // namespace
