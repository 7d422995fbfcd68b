// A million nodes as one chain and as children of the root: the whole run, its undo
// and the scene file round trip must cost no stack that grows with the hierarchy.
#include <gtest/gtest.h>

#include <string>

#include "aci/AciFilter.h"
#include "host/Hold.h"
#include "host/Mtl.h"
#include "scene/MemoryHost.h"
#include "scenejson/SceneFile.h"
#include "tests/stress/ScaleScenes.h"
#include "tests/support/ScriptedWindowSystem.h"
#include "tests/support/TempFolder.h"
#include "translate/Chromabind.h"

namespace scale {

void PrintTo(Shape shape, std::ostream* out) { *out << (shape == Shape::Chain ? "chain" : "wide"); }

}  // namespace scale

namespace {

constexpr std::size_t kNodes = 1000000;

class MillionNodes : public ::testing::TestWithParam<scale::Shape> {
protected:
    MillionNodes() : host(scene), core(windows) { core.ip = &host; }
    ~MillionNodes() override { theHold.Clear(); }

    std::string WriteTable(const std::string& text) {
        return folder.Write("million.aci", text);
    }

    // Every geometric node holds the material of its colour's number, or none at all.
    ::testing::AssertionResult EveryNodeHas(bool materials) {
        for (std::size_t i = 1; i < scene.NodeCount(); ++i) {
            const scene::Node& node = scene.NodeAt(i);
            const int aci = AciFilter::MatchAci(node.Wire(), true, true);
            const std::string expected = materials ? "ACI " + std::to_string(aci) : "";
            const std::string actual = node.AssignedMtl() ? node.AssignedMtl()->GetName() : "";
            if (actual != expected)
                return ::testing::AssertionFailure() << "node " << i << " has \"" << actual << "\"";
        }
        return ::testing::AssertionSuccess();
    }

    scene::Scene scene;
    scene::MemoryHost host;
    ScriptedWindowSystem windows;
    Chromabind core;
    // A folder of its own: other runs of this suite may share the temporary folder.
    const support::TempFolder folder;
};

TEST_P(MillionNodes, CollectTranslateUndoAndRoundTripTheSceneFile) {
    theHold.Clear();
    const std::string table = scale::AddAciMaterials(scene);
    scale::AddGeometry(scene, GetParam(), kNodes, scale::PaletteColours(true));
    windows.dialogAnswers.push_back(WriteTable(table));

    ASSERT_TRUE(core.Translate(nullptr));
    ASSERT_EQ(core.nodes.size(), kNodes);
    // Post-order: in a chain the deepest node comes first.
    EXPECT_EQ(core.nodes.front()->GetName(),
              std::to_string(GetParam() == scale::Shape::Chain ? kNodes - 1 : 0));
    EXPECT_TRUE(windows.boxes.empty()) << windows.boxes.front().text;
    EXPECT_TRUE(EveryNodeHas(true));

    const scenejson::SceneTextResult written = scenejson::WriteSceneText(scene);
    ASSERT_TRUE(written) << written.error;
    const scenejson::SceneReadResult read = scenejson::ReadSceneText(written.text, "million.json");
    ASSERT_TRUE(read) << read.error;
    EXPECT_EQ(scale::SceneDifference(scene, *read.scene), "");

    ASSERT_TRUE(theHold.Undo());
    EXPECT_TRUE(EveryNodeHas(false));
}

INSTANTIATE_TEST_SUITE_P(Shapes, MillionNodes,
                         ::testing::Values(scale::Shape::Chain, scale::Shape::Wide),
                         [](const auto& info) {
                             return info.param == scale::Shape::Chain ? "Chain" : "Wide";
                         });

}  // namespace
