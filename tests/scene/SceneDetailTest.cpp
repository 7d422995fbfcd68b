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

// What the placements of a block do with its meshes: one mesh, changed for one only.
TEST(SceneMesh, CopiesShareTheMeshUntilOneIsChangedAndTheChangedOneKeepsItsOwn) {
    scene::Scene scene;
    scene::Node& first = scene.Root().AddChild("First").WithGeometry();
    scene::Node& second = scene.Root().AddChild("Second").WithGeometry();
    const scene::MeshData square{{0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0}, {0, 1, 2, 3}, {4}};
    first.EditDetail().mesh = scene.AddMesh(square);
    EXPECT_FALSE(first.Detail()->mesh.IsShared());
    second.EditDetail().mesh = first.Detail()->mesh;
    const scene::Mesh* shared = &*first.Detail()->mesh;
    EXPECT_EQ(&*second.Detail()->mesh, shared);

    second.EditDetail().mesh->positions[0] = 42;
    const scene::Mesh* own = &*second.Detail()->mesh;
    EXPECT_NE(own, shared);
    EXPECT_EQ(first.Detail()->mesh->positions[0], 0);
    EXPECT_EQ(second.Detail()->mesh->positions[0], 42);
    EXPECT_EQ(second.Detail()->mesh->faceIndices, square.faceIndices);
    // Its own now: changed in place from here on.
    second.EditDetail().mesh->positions[1] = 7;
    EXPECT_EQ(&*second.Detail()->mesh, own);
    EXPECT_EQ(second.Detail()->mesh->positions[1], 7);

    scene::MeshRef moved = std::move(first.EditDetail().mesh);
    EXPECT_FALSE(first.Detail()->mesh);
    EXPECT_EQ(&*std::as_const(moved), shared);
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
