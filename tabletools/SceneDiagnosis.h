#pragma once
// A table against the scene it is meant for: names the scene material library lacks,
// ACI numbers the scene's nodes use that the table leaves undefined, and nodes whose
// colours match only approximately or not at all.
#include <string>
#include <vector>

#include "layertable/LayerTable.h"
#include "tabletools/Diagnostic.h"
#include "tabletools/TableReading.h"
#include "scene/Scene.h"

namespace tabletools {

struct SceneCheck {
    std::string tableFile;
    std::string sceneFile;
    bool strict = true;
    bool filtered = true;
    // A layer table beside the ACI table: the nodes it gives materials are none of the
    // ACI table's concern. None without one.
    const layertable::LayerTable* layers = nullptr;
};

std::vector<Diagnostic> DiagnoseAgainstScene(const TableReading& reading, scene::Scene& scene,
                                             const SceneCheck& check);

// A NameNotInLibrary finding, a copy of like, when library lacks the definition's name
// (looked up as the run looks it up), with the library name it was probably meant to be.
void DiagnoseMissingName(const KeptDefinition& definition, scene::MaterialLibrary& library,
                         const std::string& sceneFile, const Diagnostic& like,
                         std::vector<Diagnostic>& out);

}  // namespace tabletools
