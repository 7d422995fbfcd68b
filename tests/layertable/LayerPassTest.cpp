// The layer table after a run: which nodes it governs, by the run's own update-all rule,
// and what they take.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "layertable/LayerPass.h"
#include "scene/Scene.h"

namespace layertable {
namespace {

LayerTable Read(std::string bytes) {
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(fmemopen(bytes.data(), bytes.size(), "rb"),
                                                         &std::fclose);
    return ReadLayerTable(file.get());
}

scene::Node& OnLayer(scene::Scene& scene, const char* name, const char* layer, Mtl* material = nullptr) {
    scene::Node& node = scene.AddGeometry(scene.Root(), name, scene::Rgb(252, 0, 0), material);
    node.EditDetail().origin = scene.Origin(1, layer, "1F");
    return node;
}

struct Fixture {
    scene::Scene scene;
    scene::Material& brick = scene.AddMaterial("Brick");
    scene::Material& glass = scene.AddMaterial("Glass");
    scene::Material& timber = scene.AddMaterial("Timber");
    scene::Node& wall = OnLayer(scene, "Wall", "A-WALL");
    scene::Node& pane = OnLayer(scene, "Pane", "a-glaz");
    scene::Node& door = OnLayer(scene, "Door", "A-DOOR", &timber);
    scene::Node& sketch = scene.AddGeometry(scene.Root(), "Sketch", scene::Rgb(252, 0, 0));
};

TEST(LayerPass, GivesTheNodesTheRunCouldSetTheirLinesMaterials) {
    const struct {
        const char* what;
        bool updateAll;
        long long set;
    } cases[] = {
        {"a node with a material is left alone", false, 2},
        {"unless every entry is updated", true, 3},
    };
    for (const auto& c : cases) {
        Fixture f;
        const LayerTable table = Read("Glass\tA-GLAZ\nBrick\tA-*\n");
        const LayerPass pass(f.scene, table, c.updateAll);
        // What the run would have given them by ACI number is overridden.
        f.wall.SetMtl(&f.glass);
        const LayerPassResult result = pass.Apply(BindLayerTable(table, f.scene.Library()));
        EXPECT_EQ(result.set, c.set) << c.what;
        EXPECT_EQ(f.wall.AssignedMtl(), &f.brick) << c.what;
        EXPECT_EQ(f.pane.AssignedMtl(), &f.glass) << c.what;
        EXPECT_EQ(f.door.AssignedMtl(), c.updateAll ? static_cast<Mtl*>(&f.brick) : &f.timber) << c.what;
        EXPECT_EQ(f.sketch.AssignedMtl(), nullptr) << c.what;
    }
}

TEST(LayerPass, NotesWhichNodesAreLeftToTheAciTable) {
    Fixture f;
    const LayerPass pass(f.scene, Read("Glass\tA-GLAZ\n"), false);
    // The run's order: each node after its children, the root last.
    ASSERT_EQ(pass.Collected(), 4u);
    EXPECT_TRUE(pass.LeftToAciTable(0));   // the wall: no line
    EXPECT_FALSE(pass.LeftToAciTable(1));  // the pane: its layer's line
    EXPECT_FALSE(pass.LeftToAciTable(2));  // the door: it keeps its material
    EXPECT_TRUE(pass.LeftToAciTable(3));   // the sketch: no layer at all
}

TEST(LayerPass, ANodeWhoseLineNamesAMissingMaterialKeepsWhatItHadBeforeTheRun) {
    Fixture f;
    const LayerTable table = Read("Slate\tA-WALL\n");
    const BoundTable bound = BindLayerTable(table, f.scene.Library());
    EXPECT_EQ(bound.missing, 1);
    const LayerPass pass(f.scene, table, false);
    f.wall.SetMtl(&f.brick);
    const LayerPassResult result = pass.Apply(bound);
    EXPECT_EQ(result.set, 0);
    EXPECT_EQ(result.kept, 1);
    EXPECT_EQ(f.wall.AssignedMtl(), nullptr);
}

TEST(LayerPass, NamesAreLookedUpByteForByte) {
    Fixture f;
    const BoundTable bound = BindLayerTable(Read("glass\tA\nGlass \tB\nGlass\tC\n"), f.scene.Library());
    EXPECT_EQ(bound.missing, 2);
    EXPECT_EQ(bound.materials[2], &f.glass);
}

}  // namespace
}  // namespace layertable
