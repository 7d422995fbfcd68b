#pragma once
// The library name a table name was probably meant to be: the same but for case,
// surrounding spaces, a byte-order mark in front, double quotes around it, or its
// letters written in the Windows code page where the library's are UTF-8.
#include <optional>
#include <string>
#include <vector>

#include "layertable/LayerPass.h"
#include "layertable/LayerTable.h"
#include "scene/Scene.h"
#include "translate/MaterialTable.h"
#include "tabletools/Diagnostic.h"

namespace tabletools {

struct Suggestion {
    std::string name;
    // NameFix bits: what the suggestion sees through beyond case and spaces.
    unsigned fixes = kFixNone;
};

// The first library name that name matches with those fixes.
std::optional<Suggestion> SuggestName(const scene::MaterialLibrary& library,
                                      const std::string& name);

// Entries the run found missing from the library of sceneFile that a suggestion matches,
// each as a NameNotInLibrary finding about tableFile, in ascending ACI order.
std::vector<Diagnostic> SuggestForMissing(const MaterialTable& table,
                                          const scene::MaterialLibrary& library,
                                          const std::string& tableFile,
                                          const std::string& sceneFile);

// The same for the lines of a layer table whose names bound found missing, in the order
// of the lines.
std::vector<Diagnostic> SuggestForMissingLayers(const layertable::LayerTable& table,
                                                const layertable::BoundTable& bound,
                                                const scene::MaterialLibrary& library,
                                                const std::string& tableFile,
                                                const std::string& sceneFile);

}  // namespace tabletools
