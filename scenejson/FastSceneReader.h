#pragma once
// Scene files of the usual shape read at the speed of their bytes, in one pass, with where
// each node's material stands in them. What this reader does not take, every error
// among it, is left to ReadSceneText, which has the words for each problem: whatever it
// answers, ReadSceneText builds the same scene from the same text.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "scene/Scene.h"
#include "scenejson/FileForm.h"
#include "scenejson/MaterialSplice.h"

namespace scenejson {

// Bytes that must be readable past the text's end.
std::size_t FastReadPadding();

struct FastRead {
    std::unique_ptr<scene::Scene> scene;
    // One per node, in the scene's node order.
    std::vector<MaterialSplice> splices;
    SceneForm form;
    // The sum of the nodes' NodeDigest (SceneRecord.h).
    std::uint64_t nodesDigest = 0;
};

// passed(offset) is told now and then that the reader is done with the bytes before offset.
FastRead ReadSceneFast(std::string_view text, const std::string& folder,
                       const std::function<void(std::size_t)>& passed = {});

}  // namespace scenejson
