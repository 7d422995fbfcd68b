#pragma once
// A table file read as the run reads it, its names judged, and, given its scene, checked
// against that scene: every finding in reading order.
#include <string>
#include <vector>

#include "scene/Scene.h"
#include "tabletools/Diagnostic.h"

namespace tabletools {

struct CheckOptions {
    bool strict = true;
    bool filtered = true;
    // The scene is a drawing whose material library is made of the table's names.
    bool tableGivesLibrary = false;
};

struct TableCheck {
    // The table's lines in order, then the table as a whole, then the scene.
    std::vector<Diagnostic> diagnostics;
    int defined = 0;
    long errors = 0;
    long warnings = 0;
};

// scene, when given, was read from sceneFile.
TableCheck CheckTable(const std::string& tableFile, scene::Scene* scene,
                      const std::string& sceneFile, CheckOptions options);

}  // namespace tabletools
