#pragma once
// A table file read as the run reads it, its names judged, and, given its scene, checked
// against that scene: every finding in reading order.
#include <string>
#include <vector>

#include "layertable/LayerTable.h"
#include "scene/Scene.h"
#include "tabletools/Diagnostic.h"

namespace tabletools {

struct CheckOptions {
    bool strict = true;
    bool filtered = true;
    // The layer table beside the ACI table, whose nodes are left out of the ACI
    // table's findings about the scene; none without one.
    const layertable::LayerTable* layers = nullptr;
    // The scene is a drawing whose material library is made of the table's names.
    bool tableGivesLibrary = false;
};

struct LayerCheckOptions {
    // Whether to say that the scene has no material or no translatable node (the check of
    // an ACI table beside it says so already).
    bool sceneFindings = true;
    // The scene is a drawing whose material library takes the table's names.
    bool tableGivesLibrary = false;
};

struct TableCheck {
    // The table's lines in order, then the table as a whole, then the scene.
    std::vector<Diagnostic> diagnostics;
    // ACI numbers defined, or lines of a layer table.
    int defined = 0;
    long errors = 0;
    long warnings = 0;
    TableKind table = TableKind::Aci;
};

// scene, when given, was read from sceneFile.
TableCheck CheckTable(const std::string& tableFile, scene::Scene* scene,
                      const std::string& sceneFile, CheckOptions options);

// The same for a Layer Material Table.
TableCheck CheckLayerTable(const std::string& tableFile, scene::Scene* scene,
                           const std::string& sceneFile, LayerCheckOptions options);

}  // namespace tabletools
