#pragma once
// A layer table against the scene it is meant for: lines that match no layer of the
// scene's translatable nodes, lines whose layers earlier lines all take, names the scene
// material library lacks, and the layers no line matches.
#include <string>
#include <vector>

#include "scene/Scene.h"
#include "tabletools/Diagnostic.h"
#include "tabletools/LayerReading.h"

namespace tabletools {

struct LayerSceneCheck {
    std::string tableFile;
    std::string sceneFile;
    // Whether to say that the scene has no material or no translatable node, which the
    // check of an ACI table beside it says already.
    bool sceneFindings = true;
};

std::vector<Diagnostic> DiagnoseLayersAgainstScene(const LayerReading& reading, scene::Scene& scene,
                                                   const LayerSceneCheck& check);

}  // namespace tabletools
