/*
 * Checks that the undo group and the progress display clean up when their scope is left, with or
 * without Accept or End. Changes to a wall's material show whether a group was kept or taken back,
 * and the host notes at each end of the display whether the group was still open. The global
 * theHold links the two, so the fixture clears it around every test.
 */
#include <gtest/gtest.h>

#include <vector>

#include "host/Hold.h"
#include "scene/Scene.h"
#include "tests/support/RecordingHost.h"
#include "translate/RunScopes.h"

namespace {

unsigned long HOST_CALLBACK Idle(void*) { return 0; }

// The undo group is still open when the display ends: the run ends the display first.
class OrderHost : public RecordingMemoryHost {
public:
    using RecordingMemoryHost::RecordingMemoryHost;
    void ProgressEnd() override {
        holdingAtEnd.push_back(theHold.Holding() != 0);
        RecordingMemoryHost::ProgressEnd();
    }
    // One entry for each end, so the size counts the ends and the value gives the state of the
    // hold at that moment.
    std::vector<bool> holdingAtEnd;
};

class RunScopes : public ::testing::Test {
protected:
    RunScopes() : host(scene) {
        theHold.Clear();
        wall = &scene.AddGeometry(scene.Root(), "wall", 0);
        brick = &scene.AddMaterial("Brick");
    }
    // This body runs before the members are destroyed, so the hold is emptied while the scene
    // still exists.
    ~RunScopes() override { theHold.Clear(); }

    // Members are built in the order they are declared, and host takes scene, so scene has to stay
    // above it.
    scene::Scene scene;
    OrderHost host;
    scene::Node* wall = nullptr;
    Mtl* brick = nullptr;
};

TEST_F(RunScopes, AGroupLeftWithoutAcceptTakesItsChangesBack) {
    {
        translate::UndoGroup undo;
        wall->SetMtl(brick);
    }
    EXPECT_EQ(wall->GetMtl(), nullptr);
    EXPECT_FALSE(theHold.Holding());
    EXPECT_EQ(theHold.UndoCount(), 0u);

    {
        translate::UndoGroup undo;
        wall->SetMtl(brick);
        undo.Accept("Chromabind");
    }
    EXPECT_EQ(wall->GetMtl(), brick);
    EXPECT_EQ(theHold.UndoLabel(), "Chromabind");
}

TEST_F(RunScopes, TheDisplayEndsOnceAndOnlyWhenItStarted) {
    {
        translate::UndoGroup undo;
        translate::ProgressDisplay progress(host);
        ASSERT_TRUE(progress.Start("Updating nodes ...", 1, Idle, nullptr));
        progress.End();
        undo.Accept("Chromabind");
    }
    EXPECT_EQ(host.holdingAtEnd, std::vector<bool>{true}) << "ended once, inside the group";

    {
        translate::UndoGroup undo;
        // Declared after undo and therefore destroyed before it, which ends the display while the
        // group is still open.
        translate::ProgressDisplay progress(host);
        ASSERT_TRUE(progress.Start("Updating nodes ...", 1, Idle, nullptr));
    }
    EXPECT_EQ(host.holdingAtEnd, (std::vector<bool>{true, true})) << "left early: ended first";
    EXPECT_FALSE(theHold.Holding());

    host.RefuseProgressStart();
    {
        translate::ProgressDisplay progress(host);
        EXPECT_FALSE(progress.Start("Updating nodes ...", 1, Idle, nullptr));
    }
    EXPECT_EQ(host.Progress().ends, 2) << "a refused display is never ended";
}

}  // namespace
