// Any bytes as a scene file: a clear error, or a scene that is written, read again and
// comes back the same, in the same text.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "scenejson/SceneFile.h"
#include "tests/stress/ScaleScenes.h"

namespace {

// Aborting, and not returning, is what makes the fuzzer keep the input that broke the check.
void Require(bool holds, const char* what, const std::string& detail = {}) {
    if (holds) return;
    std::fprintf(stderr, "broken: %s %s\n", what, detail.c_str());
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const scenejson::SceneReadResult read = scenejson::ReadSceneText(text, "fuzz.json");
    if (!read) {
        // The file name, a colon and a space make 11 characters, so a longer text must say
        // something more.
        Require(read.error.file == "fuzz.json" && read.error.Text().size() > 11,
                "an error names the file and says what is wrong", read.error.Text());
        return 0;
    }
    // The record made by the reading goes back in with the scene, here and for the second writing,
    // so both texts are made in the same way.
    const scenejson::SceneTextResult written = scenejson::WriteSceneText(*read.scene, read.record.get());
    Require(static_cast<bool>(written), "a scene that was read can be written", written.error.Text());
    const scenejson::SceneReadResult again = scenejson::ReadSceneText(written.text, "again.json");
    Require(static_cast<bool>(again), "a written scene reads again", again.error.Text());
    const std::string difference = scale::SceneDifference(*read.scene, *again.scene);
    Require(difference.empty(), "the scene comes back the same", difference);
    // The input itself may be laid out differently from what the writer makes, so the first
    // written text, not the input, is what the second must equal.
    const scenejson::SceneTextResult rewritten = scenejson::WriteSceneText(*again.scene, again.record.get());
    Require(rewritten && rewritten.text == written.text, "its text comes back the same");
    return 0;
}
