// A scene file read by its bytes, changed, written and read back: whatever changed, the
// written file reads as the changed scene; its bytes are kept only while the materials
// of nodes are all that changed.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "scenefiles/LibraryFile.h"
#include "scenejson/SceneFile.h"
#include "tests/stress/ScaleScenes.h"
#include "tests/support/TempFolder.h"

namespace {

// Not the writer's own layout (CR LF, a key it does not know), so a file written anew
// tells itself from one whose bytes were kept.
const char* const kScene =
    "{\r\n"
    " \"units\": \"meters\",\r\n"
    " \"materials\": [\"Brick\", \"Glass\"],\r\n"
    " \"root\": {\"children\": [\r\n"
    "  {\"name\": \"Wall\", \"object\": \"geometry\", \"wire\": \"#FC0000\", \"material\": \"Brick\"},\r\n"
    "  {\"name\": \"Pane\", \"object\": \"geometry\", \"wire\": \"#0000FC\"}\r\n"
    " ]}\r\n"
    "}\r\n";

scene::Node& Pane(scene::Scene& scene) { return *scene.FindNode("Pane"); }

Mtl* Named(scene::Scene& scene, const char* name) { return scene.Library().Find(name); }

TEST(SceneChanges, EachChangeAfterAFastReadIsWrittenSoThatItReadsBack) {
    struct Case {
        const char* what;
        std::function<void(scene::Scene&)> change;
        bool bytesKept;
    };
    const scene::MaterialLook glassy{0x88CCEEu, 0.0, 0.1};
    const Case cases[] = {
        {"SetMtl alone", [](scene::Scene& s) { Pane(s).SetMtl(Named(s, "Glass")); }, true},
        {"a material taken off", [](scene::Scene& s) { s.FindNode("Wall")->SetMtl(nullptr); }, true},
        {"a names-only library of names the scene has",
         [](scene::Scene& s) {
             scenefiles::ApplyLibrary(s, {{"Glass", {}}});
             Pane(s).SetMtl(Named(s, "Glass"));
         },
         true},
        // chromabind translate s.json t.aci --materials names.json, names.json ["Steel"].
        {"a names-only library with a new name",
         [](scene::Scene& s) {
             scenefiles::ApplyLibrary(s, {{"Steel", {}}});
             Pane(s).SetMtl(Named(s, "Steel"));
         },
         false},
        {"a library with looks", [&](scene::Scene& s) { scenefiles::ApplyLibrary(s, {{"Glass", glassy}}); }, false},
        {"a material added",
         [](scene::Scene& s) {
             s.AddMaterial("Marble");
             Pane(s).SetMtl(Named(s, "Marble"));
         },
         false},
        {"a node renamed", [](scene::Scene& s) { Pane(s).WithName("Window"); }, false},
        {"a node added", [](scene::Scene& s) { s.AddGeometry(s.Root(), "Roof", 0x00FC00, Named(s, "Brick")); },
         false},
        {"a node given a transform", [](scene::Scene& s) { Pane(s).EditDetail().transform.emplace(); }, false},
        {"a library folder set", [](scene::Scene& s) { s.SetMaterialLibraryDir("matlibs"); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const support::TempFolder folder;
        const std::string in = folder.Write("in.json", kScene);
        scenejson::SceneReadResult read = scenejson::ReadSceneFile(in);
        ASSERT_TRUE(read) << read.error;
        c.change(*read.scene);

        const std::string out = folder / "out.json";
        ASSERT_TRUE(scenejson::WriteSceneFile(*read.scene, out, read.record.get()));
        const scenejson::SceneReadResult again = scenejson::ReadSceneFile(out);
        ASSERT_TRUE(again) << again.error;
        EXPECT_EQ(scale::SceneDifference(*read.scene, *again.scene), "");
        const std::string written = support::ReadBytes(out);
        // A key the host does not know is kept either way.
        EXPECT_NE(written.find("\"units\": \"meters\""), std::string::npos) << written;
        if (read.record) {
            // Kept bytes keep the file's CR LF; a scene written anew has the writer's LF.
            EXPECT_EQ(written.find("\r\n") != std::string::npos, c.bytesKept) << written;
        }
    }
}

}  // namespace
