// Any bytes to both scene readers. The fast reader takes a text only when the other
// reads it as the same scene, in the same forms; what it leaves, the other reader
// answers. Its splices give back the text itself when nothing changed, and with
// materials changed a text the other reader reads as the changed scene.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "scenejson/FastSceneReader.h"
#include "scenejson/SceneFile.h"
#include "scenejson/SceneRecord.h"
#include "scenejson/SceneSplice.h"
#include "tests/stress/ScaleScenes.h"

namespace {

void Require(bool holds, const char* what, const std::string& detail = {}) {
    if (holds) return;
    std::fprintf(stderr, "broken: %s %s\n", what, detail.c_str());
    std::abort();
}

std::string Splice(const scenejson::FastRead& read, std::string_view text) {
    files::TextOut out;
    Require(scenejson::SpliceMaterials(*read.scene, text, read.splices, out), "the materials can be put in");
    return out.Buffer();
}

// Changes the materials of the nodes in a pattern the input chooses.
void ChangeMaterials(scene::Scene& scene, std::size_t seed) {
    const std::size_t materials = scene.Library().Size();
    for (std::size_t i = 0; i < scene.NodeCount(); ++i) {
        const std::size_t pick = (i * 7 + seed) % (materials + 2);
        if (pick == materials + 1) continue;
        scene.NodeAt(i).WithMaterial(pick == materials ? nullptr : &scene.Library().At(pick));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string padded(reinterpret_cast<const char*>(data), size);
    padded.resize(size + scenejson::FastReadPadding(), '\0');
    const std::string_view text(padded.data(), size);

    scenejson::FastRead fast = scenejson::ReadSceneFast(text, "");
    if (!fast.scene) return 0;
    const scenejson::SceneReadResult slow = scenejson::ReadSceneText(text, "fuzz.json");
    Require(static_cast<bool>(slow), "the fast reader takes only what the other reads", slow.error.Text());
    const std::string difference = scale::SceneDifference(*slow.scene, *fast.scene);
    Require(difference.empty(), "both readers build the same scene", difference);
    const scenejson::SceneRecord fastRecord(*fast.scene, std::move(fast.form));
    const scenejson::SceneTextResult slowText = scenejson::WriteSceneText(*slow.scene, slow.record.get());
    const scenejson::SceneTextResult fastText = scenejson::WriteSceneText(*fast.scene, &fastRecord);
    Require(slowText.text == fastText.text && slowText.error.Text() == fastText.error.Text(),
            "both scenes keep the same forms", fastText.text);

    Require(fast.splices.size() == fast.scene->NodeCount(), "a splice for every node");
    Require(Splice(fast, text) == text, "an unchanged scene is its own bytes");
    ChangeMaterials(*fast.scene, size);
    const std::string changed = Splice(fast, text);
    const scenejson::SceneReadResult again = scenejson::ReadSceneText(changed, "again.json");
    Require(static_cast<bool>(again), "the spliced text reads", again.error.Text() + "\n" + changed);
    const std::string changes = scale::SceneDifference(*fast.scene, *again.scene);
    Require(changes.empty(), "the spliced text holds the changed scene", changes + "\n" + changed);
    return 0;
}
