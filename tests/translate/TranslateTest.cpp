/*
 * Runs whole translations over an in-memory scene and checks the materials, message boxes,
 * progress log and undo steps they leave. A test builds nodes with wire colours, queues a table
 * file as the open dialog's answer, calls core.Translate and compares material pointers. The
 * scene, host, scripted windows and core belong to the fixture and are new for each test, but
 * theHold is global, so the fixture clears it on both sides of a test. The last test checks the
 * percentage arithmetic alone, on sizes no scene here could reach.
 */
#include <string>
#include <vector>

#include "host/Hold.h"
#include "tests/translate/TranslateFixture.h"
#include "translate/Progress.h"
#include "ui/WindowSystem.h"

namespace {

using scene::Rgb;

// Filtered palette colours: what strict matching on the filtered palette finds.
constexpr PackedColor kAci1 = Rgb(252, 0, 0);
// No table in these tests defines number 3, so a node of this colour matches the palette and still
// gets no material.
constexpr PackedColor kAci3 = Rgb(0, 252, 0);
constexpr PackedColor kAci4 = Rgb(0, 252, 252);
// ACI 1 of the plain palette: only the nearest search finds it in the filtered one.
constexpr PackedColor kPlainAci1 = Rgb(250, 0, 0);

// Gives the scene a library of three materials whose addresses are the expected values in the
// checks.
class Translate : public TranslateFixture {
protected:
    Translate() {
        brick = &scene.AddMaterial("Brick");
        glass = &scene.AddMaterial("Glass");
        timber = &scene.AddMaterial("Timber");
    }

    // Hangs the node directly under the root. Without a material it is open to change even while
    // updateAll is off.
    scene::Node& Geometry(const char* name, PackedColor wire, Mtl* material = nullptr) {
        return scene.AddGeometry(scene.Root(), name, wire, material);
    }

    // Reads core.nodes as the last collection left it, so the order of the names is the order of
    // collection.
    std::vector<std::string> CollectedNames() {
        std::vector<std::string> names;
        for (INode* node : core.nodes) names.push_back(node->GetName());
        return names;
    }

    Mtl* brick = nullptr;
    Mtl* glass = nullptr;
    Mtl* timber = nullptr;
};

// The first scene has materials but no nodes. The second has neither, and the library message is
// the one expected, so the library has to be checked before the nodes. In both cases the run ends
// before a file dialog or a progress display.
TEST_F(Translate, ChecksTheSceneBeforeAnyDialog) {
    EXPECT_FALSE(core.Translate(nullptr));
    ASSERT_EQ(windows.Texts(), std::vector<std::string>{"No translatable nodes in the scene!"});
    EXPECT_EQ(windows.boxes[0].style, ui::kMbOk | ui::kMbIconError);

    scene::Scene bare;
    RecordingMemoryHost bareHost(bare);
    core.ip = &bareHost;
    windows.boxes.clear();
    EXPECT_FALSE(core.Translate(nullptr));
    EXPECT_EQ(windows.Texts(), std::vector<std::string>{"No material defined in scene library!"});
    EXPECT_TRUE(windows.dialogs.empty());
    EXPECT_TRUE(bareHost.Progress().starts.empty());
}

// Only geometry counts: the light, camera, shape and the group without an object are passed over,
// yet their children are still visited. A node that is not renderable drops out alone, which is
// why "under hidden" stays in the list. The root is given geometry here and comes last, after
// everything below it.
TEST_F(Translate, CollectsRenderableGeometryChildrenBeforeParents) {
    scene::Node& group = scene.AddNode(scene.Root(), "group");  // no object
    scene::Node& wall = group.AddChild("wall").WithGeometry();
    wall.AddChild("window").WithGeometry();
    wall.AddChild("lamp").WithObject(LIGHT_CLASS_ID);
    scene::Node& hidden = group.AddChild("hidden").WithGeometry().WithRenderable(false);
    hidden.AddChild("under hidden").WithGeometry();
    scene.AddNode(scene.Root(), "camera").WithObject(CAMERA_CLASS_ID);
    scene.AddNode(scene.Root(), "outline").WithObject(SHAPE_CLASS_ID);
    scene.AddNode(scene.Root(), "roof").WithGeometry();
    scene.Root().WithGeometry();

    EXPECT_TRUE(core.CollectNodes());
    EXPECT_EQ(CollectedNames(),
              (std::vector<std::string>{"window", "wall", "under hidden", "roof", ""}));
}

// Runs with the default options. Four nodes end without a material, but the summary counts two:
// lawn and hedge, whose number 3 has no table entry. Sketch matches no number, and pane's number 4
// has an entry whose name the library lacks, so neither is counted.
TEST_F(Translate, GivesEachNodeTheMaterialOfItsNumberAndCountsUndefinedOnes) {
    scene::Node& wall = Geometry("wall", kAci1);
    scene::Node& pane = Geometry("pane", kAci4);
    scene::Node& door = Geometry("door", kAci1, timber);
    scene::Node& sketch = Geometry("sketch", kPlainAci1);
    scene::Node& lawn = Geometry("lawn", kAci3);
    scene::Node& hedge = Geometry("hedge", kAci3);
    scene::Node& pond = Geometry("pond", Rgb(0, 0, 252), timber);
    ChooseTable("Brick\t1\nGlas\t4\nGlass\t5\n");
    windows.Answer(ui::kIdYes);  // Glas is not in the library

    EXPECT_TRUE(core.Translate(nullptr));
    EXPECT_EQ(wall.GetMtl(), brick);
    EXPECT_EQ(pane.GetMtl(), nullptr) << "its name is missing from the library";
    EXPECT_EQ(door.GetMtl(), timber) << "update all entries is off";
    EXPECT_EQ(sketch.GetMtl(), nullptr) << "strict matching skips other colours";
    EXPECT_EQ(lawn.GetMtl(), nullptr);
    EXPECT_EQ(hedge.GetMtl(), nullptr);
    EXPECT_EQ(pond.GetMtl(), timber);
    EXPECT_EQ(windows.Texts().back(), "material of 2 node(s) could't be set!");
    EXPECT_EQ(windows.boxes.back().style, ui::kMbOk | ui::kMbIconInformation);
    EXPECT_EQ(host.RedrawCount(), 1);
}

// Sketch is 250 0 0, two steps of red away from the filtered ACI 1 at 252 0 0, so each switch can
// change the outcome by itself.
TEST_F(Translate, TheMatchingSettingsChooseTheNumber) {
    scene::Node& sketch = Geometry("sketch", kPlainAci1, timber);
    const struct {
        int updateAll, strict, filter;
        Mtl* expected;
    } cases[] = {
        {0, 0, 0, timber},  // a node with a material is left alone
        {1, 1, 1, timber},  // 250 0 0 is not in the filtered palette
        {1, 1, 0, brick},   // but is ACI 1 of the plain one
        {1, 0, 1, brick},   // and the nearest filtered colour is ACI 1
    };
    // Each round starts again from timber, so a brick set by an earlier case can't pass for a
    // result, and queues its own dialog answer because each run opens the table anew.
    for (const auto& c : cases) {
        sketch.WithMaterial(timber);
        core.options.updateAll = c.updateAll;
        core.options.strict = c.strict;
        core.options.filter = c.filter;
        ChooseTable("Brick\t1\n");
        EXPECT_TRUE(core.Translate(nullptr));
        EXPECT_EQ(sketch.GetMtl(), c.expected)
            << c.updateAll << c.strict << c.filter;
    }
    // Holds for the strict miss too: a colour without a number is not reported as a node that
    // couldn't be set.
    EXPECT_TRUE(windows.boxes.empty());
}

// Even nodes start with no material and odd ones with timber, so a single undo has to restore both
// null and non-null values, and a redo has to bring back brick on all 50.
TEST_F(Translate, OneUndoStepTakesBackTheWholeRun) {
    for (int i = 0; i < 50; ++i) Geometry("wall", kAci1, i % 2 ? timber : nullptr);
    core.options.updateAll = 1;
    const auto before = Materials();
    ChooseTable("Brick\t1\n");
    ASSERT_TRUE(core.Translate(nullptr));
    ASSERT_EQ(theHold.UndoCount(), 1u);
    EXPECT_EQ(theHold.UndoLabel(), "Chromabind");
    const auto after = Materials();
    EXPECT_NE(after, before);

    ASSERT_TRUE(theHold.Undo());
    EXPECT_EQ(Materials(), before);
    ASSERT_TRUE(theHold.Redo());
    EXPECT_EQ(Materials(), after);
}

// A node's percentage is shown before the node is handled: with three nodes that is 0, 33 and 66,
// and 100 never appears. Cancel is polled once per node.
TEST_F(Translate, ShowsEachPercentOnceAndStopsAtACancel) {
    for (int i = 0; i < 3; ++i) Geometry("wall", kAci1);
    ChooseTable("Brick\t1\n");
    ASSERT_TRUE(core.Translate(nullptr));
    const ProgressLog& progress = host.Progress();
    ASSERT_EQ(progress.starts.size(), 1u);
    EXPECT_EQ(progress.starts[0].title, "Updating nodes ...");
    EXPECT_EQ(progress.starts[0].showBar, 1);
    EXPECT_EQ(progress.Percents(), (std::vector<int>{0, 33, 66}));
    EXPECT_FALSE(progress.updates[0].hasTitle);
    EXPECT_EQ(progress.ends, 1);
    EXPECT_EQ(progress.cancelPolls, 3);

    // 250 nodes: each percent once, though most nodes share their percent.
    for (int i = 3; i < 250; ++i) Geometry("wall", kAci1);
    // The first run left brick on three nodes. Clearing them makes the count of set nodes below
    // the work of the second run alone.
    for (std::size_t i = 0; i < scene.NodeCount(); ++i) scene.NodeAt(i).WithMaterial(nullptr);
    host.CancelAfterPolls(100);
    ChooseTable("Brick\t1\n");
    ASSERT_TRUE(core.Translate(nullptr)) << "a cancelled run still reaches its end";
    // The log runs on across both translations, so the first run's three updates are left out.
    std::vector<int> percents(progress.updates.size() - 3);
    for (std::size_t i = 3; i < progress.updates.size(); ++i)
        percents[i - 3] = progress.updates[i].percent;
    // Node 100 of 250 shows 100 * 100 / 250 = 40 before its poll cancels, which gives the 41
    // values 0 to 40, while nodes 0 to 99 have their material.
    EXPECT_EQ(percents.size(), 41u) << "0 to 40: the 101st poll at node 100 cancels";
    EXPECT_EQ(percents.back(), 40);
    int set = 0;
    for (INode* node : core.nodes) set += node->GetMtl() != nullptr;
    EXPECT_EQ(set, 100);
    EXPECT_EQ(progress.ends, 2);
    // The cancelled run keeps what it had set and can be undone like a finished one.
    EXPECT_EQ(theHold.UndoCount(), 2u);
}

// An end without a successful start would be unbalanced, so ends must stay 0 here.
TEST_F(Translate, ARefusedProgressDisplayChangesNothingAndLeavesNoUndoStep) {
    scene::Node& wall = Geometry("wall", kAci1);
    host.RefuseProgressStart();
    ChooseTable("Brick\t1\n");
    EXPECT_FALSE(core.Translate(nullptr));
    EXPECT_EQ(wall.GetMtl(), nullptr);
    EXPECT_FALSE(theHold.Holding());
    EXPECT_EQ(theHold.UndoCount(), 0u);
    EXPECT_EQ(host.Progress().ends, 0);
}

// Door keeps its material because updateAll is off, and lawn has an undefined number that the
// summary would otherwise report. The progress display and the undo group are still closed.
TEST_F(Translate, NothingChangedMeansNoRedrawAndNoSummaryWithoutVerbose) {
    Geometry("door", kAci1, timber);
    Geometry("lawn", kAci3);
    core.options.verbose = 0;
    ChooseTable("Brick\t1\n");
    EXPECT_TRUE(core.Translate(nullptr));
    EXPECT_EQ(host.RedrawCount(), 0);
    EXPECT_TRUE(windows.boxes.empty());
    EXPECT_FALSE(theHold.Holding()) << "the group was closed";
    EXPECT_EQ(host.Progress().ends, 1);
}

// Two different questions are answered No: first the repeated line for number 1, then the name
// Stone, which the library lacks.
TEST_F(Translate, ANoInTheTablePromptsEndsTheRunBeforeTheUndoGroup) {
    scene::Node& wall = Geometry("wall", kAci1);
    ChooseTable("Brick\t1\nBrick\t1\n");
    windows.Answer(ui::kIdNo);
    EXPECT_FALSE(core.Translate(nullptr));
    EXPECT_EQ(wall.GetMtl(), nullptr);
    EXPECT_TRUE(host.Progress().starts.empty());

    ChooseTable("Stone\t1\n");
    windows.Answer(ui::kIdNo);
    EXPECT_FALSE(core.Translate(nullptr));
    EXPECT_TRUE(host.Progress().starts.empty());
}

TEST_F(Translate, EveryRunReadsItsTableAfresh) {
    scene::Node& wall = Geometry("wall", kAci1);
    core.options.updateAll = 1;
    ChooseTable("Brick\t1\n", "first.aci");
    ASSERT_TRUE(core.Translate(nullptr));
    ChooseTable("Glass\t4\n", "second.aci");
    ASSERT_TRUE(core.Translate(nullptr));
    // Wall would stay brick even if the old entry had survived, so the table itself has to be
    // checked as well.
    EXPECT_FALSE(core.table[1].Defined());
    EXPECT_EQ(wall.GetMtl(), brick) << "number 1 is undefined in the second table";
}

// The result is cut off, not rounded: 2 of 3 gives 66. In the third case 21,474,837 * 100 is
// 2,147,483,700, just above the int limit of 2,147,483,647, and in the last the arguments
// themselves are beyond it.
TEST(PercentDone, HoldsForRunsOfAnySize) {
    EXPECT_EQ(translate::PercentDone(0, 3), 0);
    EXPECT_EQ(translate::PercentDone(2, 3), 66);
    EXPECT_EQ(translate::PercentDone(21'474'837, 30'000'000), 71) << "k * 100 is past the int range";
    EXPECT_EQ(translate::PercentDone(2'999'999'999, 3'000'000'000), 99);
}

}  // namespace
