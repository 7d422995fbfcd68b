/*
 * Checks how theHold records material changes made through SetMtl and takes them back or makes
 * them again. A test opens a group with Begin, changes nodes and closes it with Accept, which
 * keeps a step under a label, or with Cancel, which reverts the changes. Snapshots of all node
 * materials taken before and after are then compared with the state that Undo and Redo leave.
 * theHold is shared by the whole program, so every test has to start and finish with it cleared.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "host/Hold.h"
#include "scene/Scene.h"

namespace {

class HoldTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Steps left by an earlier test would be counted by UndoCount and undone first.
        theHold.Clear();
        brick = &scene.AddMaterial("Brick");
        glass = &scene.AddMaterial("Glass");
        // The root is node 0, so n0 to n3 are nodes 1 to 4.
        for (int i = 0; i < 4; ++i) scene.AddGeometry(scene.Root(), "n" + std::to_string(i), 0);
        // One node starts with a material and the rest with none, so undo has to bring back what
        // was there instead of just clearing it. No group is open yet, and this leaves no step.
        scene.NodeAt(1).WithMaterial(glass);
    }
    // Runs before the scene member is destroyed, so the steps go while their nodes still exist.
    void TearDown() override { theHold.Clear(); }

    // A snapshot in node order, root included. It holds pointers, so comparing two snapshots
    // checks for the very same material objects, not for equal names.
    std::vector<Mtl*> Materials() {
        std::vector<Mtl*> materials;
        for (std::size_t i = 0; i < scene.NodeCount(); ++i) materials.push_back(scene.NodeAt(i).GetMtl());
        return materials;
    }

    scene::Scene scene;
    Mtl* brick = nullptr;
    Mtl* glass = nullptr;
};

TEST_F(HoldTest, UndoAndRedoOfAGroupRestoreEveryNodeExactly) {
    const auto before = Materials();
    theHold.Begin();
    for (std::size_t i = 1; i < scene.NodeCount(); ++i) scene.NodeAt(i).SetMtl(brick);
    // The same node twice in one group must come back to its first material.
    scene.NodeAt(2).SetMtl(glass);
    // Node 1 goes from glass to brick to none, so undo must pass over brick and end at glass.
    scene.NodeAt(1).SetMtl(nullptr);
    theHold.Accept("Chromabind");
    const auto after = Materials();

    ASSERT_EQ(theHold.UndoCount(), 1u);
    EXPECT_EQ(theHold.UndoLabel(), "Chromabind");
    ASSERT_TRUE(theHold.Undo());
    EXPECT_EQ(Materials(), before);
    EXPECT_EQ(theHold.UndoCount(), 0u);
    EXPECT_EQ(theHold.RedoCount(), 1u);
    ASSERT_TRUE(theHold.Redo());
    EXPECT_EQ(Materials(), after);
    // A second undo shows that redo put the step back where undo can find it.
    ASSERT_TRUE(theHold.Undo());
    EXPECT_EQ(Materials(), before);
}

TEST_F(HoldTest, StepsUndoOneAtATimeInReverseOrder) {
    const auto start = Materials();
    theHold.Begin();
    scene.NodeAt(2).SetMtl(brick);
    theHold.Accept("first");
    // Here node 2 has brick and node 3 nothing. Undoing "second" must stop at this state, and only
    // undoing "first" clears node 2.
    const auto middle = Materials();
    theHold.Begin();
    scene.NodeAt(2).SetMtl(glass);
    scene.NodeAt(3).SetMtl(glass);
    theHold.Accept("second");

    EXPECT_EQ(theHold.UndoLabel(), "second");
    EXPECT_EQ(theHold.RedoLabel(), "");
    ASSERT_TRUE(theHold.Undo());
    EXPECT_EQ(Materials(), middle);
    EXPECT_EQ(theHold.UndoLabel(), "first");
    EXPECT_EQ(theHold.RedoLabel(), "second");
    ASSERT_TRUE(theHold.Undo());
    EXPECT_EQ(Materials(), start);
    EXPECT_EQ(theHold.RedoLabel(), "first");
    // With no step left Undo returns false, and the label is empty.
    EXPECT_FALSE(theHold.Undo());
    EXPECT_EQ(theHold.UndoLabel(), "");
    ASSERT_TRUE(theHold.Redo());
    EXPECT_EQ(theHold.RedoLabel(), "second");
}

TEST_F(HoldTest, ANewStepDropsWhatCouldBeRedone) {
    theHold.Begin();
    scene.NodeAt(2).SetMtl(brick);
    theHold.Accept("first");
    ASSERT_TRUE(theHold.Undo());
    theHold.Begin();
    scene.NodeAt(3).SetMtl(brick);
    theHold.Accept("second");
    EXPECT_EQ(theHold.RedoCount(), 0u);
    EXPECT_FALSE(theHold.Redo());
}

TEST_F(HoldTest, AnEmptyGroupLeavesNoStepAndKeepsRedo) {
    theHold.Begin();
    scene.NodeAt(2).SetMtl(brick);
    theHold.Accept("first");
    ASSERT_TRUE(theHold.Undo());

    // Nothing changes between Begin and Accept, so unlike a real new step this one must not cost
    // the user the redo of "first".
    theHold.Begin();
    theHold.Accept("Chromabind");
    EXPECT_EQ(theHold.UndoCount(), 0u);
    EXPECT_EQ(theHold.RedoCount(), 1u);
}

TEST_F(HoldTest, CancelTakesBackTheGroupAndLeavesNoStep) {
    const auto before = Materials();
    theHold.Begin();
    scene.NodeAt(1).SetMtl(brick);
    // A second change to the same node: Cancel has to unwind both, from none through brick to the
    // glass it started with.
    scene.NodeAt(1).SetMtl(nullptr);
    scene.NodeAt(3).SetMtl(glass);
    theHold.Cancel();
    EXPECT_EQ(Materials(), before);
    EXPECT_FALSE(theHold.Holding());
    EXPECT_EQ(theHold.UndoCount(), 0u);
}

TEST_F(HoldTest, NestedGroupsMakeOneStepAndAnInnerCancelTakesBackOnlyItsOwn) {
    const auto before = Materials();
    theHold.Begin();
    scene.NodeAt(2).SetMtl(brick);
    const auto outerChange = Materials();
    theHold.Begin();
    scene.NodeAt(2).SetMtl(glass);
    scene.NodeAt(3).SetMtl(glass);
    // Takes node 2 back to the brick of the outer group, not to the empty state before it, and
    // leaves the outer group open.
    theHold.Cancel();
    EXPECT_EQ(Materials(), outerChange);
    EXPECT_TRUE(theHold.Holding());

    theHold.Begin();
    scene.NodeAt(4).SetMtl(brick);
    // Accepting an inner group closes one level only. Its change to node 4 joins the outer group,
    // whose label the single step gets in the end.
    theHold.Accept("inner");
    EXPECT_TRUE(theHold.Holding());
    EXPECT_EQ(theHold.UndoCount(), 0u);
    theHold.Accept("outer");

    ASSERT_EQ(theHold.UndoCount(), 1u);
    EXPECT_EQ(theHold.UndoLabel(), "outer");
    ASSERT_TRUE(theHold.Undo());
    EXPECT_EQ(Materials(), before);
}

TEST_F(HoldTest, ChangesOutsideAGroupAreNotRecorded) {
    scene.NodeAt(2).SetMtl(brick);
    // Accept and Cancel without a Begin must do nothing: no step appears, and the brick set before
    // them stays.
    theHold.Accept("nothing open");
    theHold.Cancel();
    EXPECT_EQ(theHold.UndoCount(), 0u);
    EXPECT_EQ(scene.NodeAt(2).GetMtl(), brick);
}

TEST_F(HoldTest, UndoWaitsUntilNoGroupIsOpen) {
    theHold.Begin();
    scene.NodeAt(2).SetMtl(brick);
    theHold.Accept("first");
    theHold.Begin();
    // Refused while a group is open, even though "first" is ready to be undone. Once the empty
    // group is closed the same call succeeds.
    EXPECT_FALSE(theHold.Undo());
    EXPECT_EQ(scene.NodeAt(2).GetMtl(), brick);
    theHold.Accept("empty");
    EXPECT_TRUE(theHold.Undo());
}

// A restore object of another kind between material changes keeps its place in order.
class RecordingChange : public RestoreObj {
public:
    // Changes nothing itself and only notes which material the node has when its turn comes. It
    // keeps references, so node and vector must still exist whenever Restore or Redo is called.
    RecordingChange(scene::Node& node, std::vector<Mtl*>& seen) : node_(node), seen_(seen) {}
    void Restore(int) override { seen_.push_back(node_.GetMtl()); }
    void Redo() override { seen_.push_back(node_.GetMtl()); }

private:
    scene::Node& node_;
    std::vector<Mtl*>& seen_;
};

TEST_F(HoldTest, ForeignChangesInterleaveInOrder) {
    std::vector<Mtl*> seen;
    theHold.Begin();
    scene.NodeAt(2).SetMtl(brick);
    theHold.Put(std::make_unique<RecordingChange>(scene.NodeAt(2), seen));
    scene.NodeAt(2).SetMtl(glass);
    theHold.Accept("mixed");
    ASSERT_TRUE(theHold.Undo());
    ASSERT_TRUE(theHold.Redo());
    // Undo reaches the foreign change after taking back glass; redo after making brick.
    EXPECT_EQ(seen, (std::vector<Mtl*>{brick, brick}));
    EXPECT_EQ(scene.NodeAt(2).GetMtl(), glass);
}

TEST_F(HoldTest, StepsOfTwoScenesStayApart) {
    scene::Scene other;
    Mtl* otherBrick = &other.AddMaterial("Brick");
    scene::Node& otherNode = other.AddGeometry(other.Root(), "x", 0);
    // The group switches from the fixture's scene to the other and back, so a run of changes in
    // one scene is interrupted by a foreign one. A single undo must still reach all three nodes.
    theHold.Begin();
    scene.NodeAt(2).SetMtl(brick);
    otherNode.SetMtl(otherBrick);
    scene.NodeAt(3).SetMtl(brick);
    theHold.Accept("both");
    ASSERT_TRUE(theHold.Undo());
    EXPECT_EQ(scene.NodeAt(2).GetMtl(), nullptr);
    EXPECT_EQ(scene.NodeAt(3).GetMtl(), nullptr);
    EXPECT_EQ(otherNode.GetMtl(), nullptr);
}

TEST(HoldSceneLifetime, UndoAfterTheSceneIsGoneChangesNothing) {
    theHold.Clear();
    {
        scene::Scene gone;
        Mtl* brick = &gone.AddMaterial("Brick");
        scene::Node& node = gone.AddGeometry(gone.Root(), "x", 0);
        theHold.Begin();
        node.SetMtl(brick);
        theHold.Accept("gone");
    }
    // The step outlives the scene it was recorded in. It still counts as a step, so both calls
    // return true, but they must not touch the destroyed nodes.
    EXPECT_TRUE(theHold.Undo());
    EXPECT_TRUE(theHold.Redo());
    theHold.Clear();
}

TEST(HoldScale, AMillionChangesUndoAndRedo) {
    theHold.Clear();
    scene::Scene scene;
    Mtl* brick = &scene.AddMaterial("Brick");
    constexpr int kNodes = 1000000;
    for (int i = 0; i < kNodes; ++i) scene.AddGeometry(scene.Root(), {}, 0);
    theHold.Begin();
    for (std::size_t i = 1; i < scene.NodeCount(); ++i) scene.NodeAt(i).SetMtl(brick);
    theHold.Accept("Chromabind");
    ASSERT_TRUE(theHold.Undo());
    // ASSERT stops at the first wrong node, where EXPECT could report a million failures.
    for (std::size_t i = 1; i < scene.NodeCount(); ++i) ASSERT_EQ(scene.NodeAt(i).GetMtl(), nullptr);
    ASSERT_TRUE(theHold.Redo());
    for (std::size_t i = 1; i < scene.NodeCount(); ++i) ASSERT_EQ(scene.NodeAt(i).GetMtl(), brick);
    theHold.Clear();
}

}  // namespace
