/*
 * Checks the in-memory scene: looking materials up by name, what built nodes answer through the
 * host's INode interface, how names are stored, how a node's place is written, and that huge
 * scenes can be built and torn down. The tests grow a scene from its root with AddChild, which
 * hands back the new node for the With calls to fill in, then compare the answers. They hold
 * references and pointers to nodes while more are added, so a node must keep its address as the
 * scene grows.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "scene/Scene.h"
#include "scene/ScenePlace.h"

namespace {

TEST(MaterialLibrary, FindMtlByNameComparesBytesAndTheFirstOfEqualNamesWins) {
    scene::Scene scene;
    // The second Brick is stored too, at position 4, so the count is 6 while a lookup gives 0. The
    // escape \xE4 ends before the s, which is no hex digit, and leaves a lone byte that is not
    // valid UTF-8.
    for (const char* name : {"Brick", "brick", "Brick ", "", "Brick", "Gl\xE4s"}) scene.AddMaterial(name);
    MtlBaseLib& library = scene.Library();

    struct Case {
        const char* name;
        int position;
    };
    const Case cases[] = {
        {"Brick", 0}, {"brick", 1}, {"Brick ", 2}, {"", 3}, {"Gl\xE4s", 5},
        {"BRICK", -1}, {"Bric", -1}, {" Brick", -1}, {"Glas", -1}, {nullptr, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(library.FindMtlByName(c.name), c.position) << (c.name ? c.name : "(none)");
    }
    EXPECT_EQ(library.Count(), 6);
    EXPECT_STREQ(library[5]->GetName(), "Gl\xE4s");
    // With six materials the last index is 5, so 6 is the first one past the end; both ends answer
    // null.
    EXPECT_EQ(library[6], nullptr);
    EXPECT_EQ(library[-1], nullptr);
}

TEST(Scene, BuiltNodesAnswerAsTheHostDoes) {
    scene::Scene scene;
    Mtl* brick = &scene.AddMaterial("Brick");
    scene::Node& group = scene.Root().AddChild("Group");
    // Red 252 is 0xFC and goes into the low byte, hence the 0x0000FC expected below.
    scene::Node& wall = group.AddChild("Wall").WithGeometry().WithWire(252, 0, 0).WithMaterial(brick);
    scene::Node& lamp = scene.Root().AddChild("Lamp").WithObject(LIGHT_CLASS_ID).WithRenderable(false);
    // A node with no name and a class number of no particular kind, which must come back
    // unchanged.
    scene::Node& odd = scene.Root().AddChild().WithObject(0x1234);

    INode& root = scene.Root();
    EXPECT_STREQ(root.GetName(), "");
    EXPECT_EQ(root.GetObjectRef(), nullptr);
    ASSERT_EQ(root.NumberOfChildren(), 3);
    EXPECT_EQ(root.GetChildNode(0), &group);
    EXPECT_EQ(root.GetChildNode(3), nullptr);
    EXPECT_EQ(root.GetChildNode(-1), nullptr);

    EXPECT_EQ(group.GetObjectRef(), nullptr);
    EXPECT_EQ(group.Renderable(), 1);
    EXPECT_EQ(group.GetWireColor(), 0u);
    EXPECT_EQ(group.GetMtl(), nullptr);

    EXPECT_EQ(wall.GetObjectRef()->SuperClassID(), GEOMOBJECT_CLASS_ID);
    EXPECT_EQ(wall.GetWireColor(), 0x0000FCu);
    EXPECT_EQ(wall.GetMtl(), brick);
    EXPECT_EQ(lamp.GetObjectRef()->SuperClassID(), LIGHT_CLASS_ID);
    EXPECT_EQ(lamp.Renderable(), 0);
    EXPECT_EQ(odd.GetObjectRef()->SuperClassID(), 0x1234u);

    EXPECT_EQ(scene.FindNode("Wall"), &wall);
    EXPECT_EQ(scene.FindNode("Nothing"), nullptr);
    // The root counts as well: root, group, wall, lamp and odd.
    EXPECT_EQ(scene.NodeCount(), 5u);
}

// Names live in the scene's own storage, packed one after another: each must read back
// whole, whatever its length, its bytes or the names around it.
TEST(Scene, NodeNamesOfEveryLengthReadBackWhole) {
    // The explicit length keeps the zero byte; built from the literal alone, the string would end
    // after the a.
    const std::string withNul("a\0b", 3);
    scene::Scene scene;
    std::vector<std::pair<scene::Node*, std::string>> named;
    for (const std::string& name : {std::string(), std::string("W"), std::string("3DFACE 1E848"), withNul}) {
        named.emplace_back(&scene.Root().AddChild(name), name);
    }
    // Lengths at the steps of how a length is kept, and longer than a piece of names.
    for (const std::size_t length : {127, 128, 16383, 16384, 40000}) {
        // Neighbouring lengths get different letters, so bytes taken from the wrong name show: 127
        // % 26 is 23, an x, and 128 % 26 is 24, a y.
        const std::string name(length, static_cast<char>('a' + length % 26));
        named.emplace_back(&scene.Root().AddChild(name), name);
    }
    // Enough for many of the pieces names are kept in.
    for (int i = 0; i < 70000; ++i) {
        const std::string name = "Face " + std::to_string(i);
        named.emplace_back(&scene.Root().AddChild(name), name);
    }
    // Entry 1 is the node first named W. Its new name is longer and comes after 70,000 others, so
    // the loop below also proves that renaming spoils no other name.
    named[1].first->WithName("Wall, renamed");
    named[1].second = "Wall, renamed";
    for (const auto& [node, name] : named) {
        ASSERT_EQ(node->Name(), name);
        ASSERT_EQ(node->GetName(), node->Name().data());
        // Checked at the full length, since a C string comparison would stop at the zero byte
        // inside a name.
        ASSERT_EQ(node->GetName()[name.size()], '\0');
    }
    EXPECT_EQ(scene.FindNode("Wall, renamed"), named[1].first);
    EXPECT_EQ(scene.FindNode("W"), nullptr);
}

TEST(Scene, RgbPacksRedIntoTheLowByte) {
    EXPECT_EQ(scene::Rgb(0x12, 0x34, 0x56), 0x563412u);
}

TEST(ScenePlace, PositionsLeadFromTheRootDownToTheNode) {
    scene::Scene scene;
    scene::Node& first = scene.Root().AddChild("first");
    scene::Node& second = scene.Root().AddChild("second");
    first.AddChild("a");
    scene::Node& b = second.AddChild("b");
    scene::Node& c = b.AddChild("c");
    scene::Scene other;
    const std::vector<std::size_t> none;
    EXPECT_EQ(scene::PositionsOf(scene.Root(), &scene.Root()), none);
    EXPECT_EQ(scene::PositionsOf(scene.Root(), &second), std::vector<std::size_t>{1});
    EXPECT_EQ(scene::PositionsOf(scene.Root(), &c), (std::vector<std::size_t>{1, 0, 0}));
    // A node outside the tree gives the same empty list as the root itself, so an empty result
    // alone does not tell the two apart.
    EXPECT_EQ(scene::PositionsOf(scene.Root(), &other.Root()), none) << "not in the scene";
    EXPECT_EQ(scene::NodePlace(scene::PositionsOf(scene.Root(), &c)), "root.children[1].children[0].children[0]");
}

// Depth and breadth must cost no stack anywhere: building, walking and destroying.
TEST(SceneScale, AMillionDeepChainAndAMillionWideRoot) {
    constexpr int kNodes = 1000000;
    {
        // The inner block ends the scene's life here, which makes destroying the deep chain part
        // of the test.
        scene::Scene chain;
        scene::Node* tip = &chain.Root();
        for (int i = 0; i < kNodes; ++i) tip = &tip->AddChild().WithGeometry();
        int depth = 0;
        // Steps down in a loop, as a recursive walk would need a stack frame for each of the
        // million levels.
        for (INode* node = &chain.Root(); node->NumberOfChildren() > 0; node = node->GetChildNode(0)) ++depth;
        EXPECT_EQ(depth, kNodes);
    }
    {
        scene::Scene wide;
        for (int i = 0; i < kNodes; ++i) wide.Root().AddChild();
        EXPECT_EQ(wide.Root().NumberOfChildren(), kNodes);
    }
}

}  // namespace
