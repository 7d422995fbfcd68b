#pragma once
// A table against the scene it is meant for: names the scene material library lacks,
// ACI numbers the scene's nodes use that the table leaves undefined, and nodes whose
// colours match only approximately or not at all.
#include <string>
#include <vector>

#include "tabletools/Diagnostic.h"
#include "tabletools/TableReading.h"
#include "scene/Scene.h"

namespace tabletools {

struct SceneCheck {
    std::string tableFile;
    std::string sceneFile;
    bool strict = true;
    bool filtered = true;
};

std::vector<Diagnostic> DiagnoseAgainstScene(const TableReading& reading, scene::Scene& scene,
                                             const SceneCheck& check);

}  // namespace tabletools
