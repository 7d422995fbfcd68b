/*
 * Compares a table that has been read with a scene and returns what does not fit as a list of
 * diagnostics. DiagnoseAgainstScene matches the scene's nodes to ACI numbers once, drops those a
 * layer table takes over, and passes the rest to two helpers: one for numbers without a
 * definition, one for colours without an exact match. Names are checked apart from the nodes, from
 * the table's entries against the scene library. The steps append to one vector, so the order of
 * the calls is the order of the findings.
 */
#include "tabletools/SceneDiagnosis.h"

#include <algorithm>
#include <array>
#include <map>

#include "layertable/LayerPass.h"
#include "tabletools/NameSuggestion.h"
#include "tabletools/SceneNodes.h"

namespace tabletools {

namespace {

void AddMissingNames(const TableReading& reading, scene::Scene& scene, const SceneCheck& check,
                     std::vector<Diagnostic>& out) {
    // Starts at 0, so the name of a definition for number 0 is looked up as well.
    for (int aci = 0; aci < kTableSize; ++aci) {
        const auto& definition = reading.entries[static_cast<std::size_t>(aci)];
        if (!definition) continue;
        Diagnostic like = Diagnosed(DiagnosticKind::NameNotInLibrary, check.tableFile);
        like.aci = aci;
        DiagnoseMissingName(*definition, scene.Library(), check.sceneFile, like, out);
    }
}

void AddUndefinedNumbers(const TableReading& reading, const scene::Scene& scene,
                         const std::vector<MatchedNode>& nodes, const SceneCheck& check,
                         std::vector<Diagnostic>& out) {
    // Slot 0 collects the nodes for which strict matching found no number. The loop below starts
    // at 1, so they are not reported as users of an undefined number 0.
    std::array<std::vector<const scene::Node*>, kTableSize> byAci;
    for (const MatchedNode& matched : nodes)
        byAci[static_cast<std::size_t>(matched.aci)].push_back(matched.node);
    for (int aci = 1; aci < kTableSize; ++aci) {
        const auto& users = byAci[static_cast<std::size_t>(aci)];
        if (users.empty() || reading.entries[static_cast<std::size_t>(aci)]) continue;
        Diagnostic& undefined =
            out.emplace_back(Diagnosed(DiagnosticKind::NumberNotDefined, check.tableFile));
        undefined.aci = aci;
        undefined.sceneFile = check.sceneFile;
        undefined.nodes = ListNodes(scene, users);
    }
}

// Nodes of one wire colour that the exact lookup does not find.
void AddInexactColours(const scene::Scene& scene, const std::vector<MatchedNode>& nodes,
                       const SceneCheck& check, std::vector<Diagnostic>& out) {
    std::map<PackedColor, std::vector<const scene::Node*>> byColour;
    std::map<PackedColor, int> aciOf;
    for (const MatchedNode& matched : nodes) {
        if (matched.exact) continue;
        const PackedColor wire = matched.node->Wire();
        byColour[wire].push_back(matched.node);
        // Nodes of one colour were matched with the same settings, so each writes the same number
        // here, 0 if nothing matched.
        aciOf[wire] = matched.aci;
    }
    // The map yields one finding per colour, in ascending order of the packed value and not in
    // scene order.
    for (const auto& [wire, users] : byColour) {
        Diagnostic& inexact =
            out.emplace_back(Diagnosed(DiagnosticKind::InexactColour, check.sceneFile));
        inexact.colour = wire;
        inexact.aci = aciOf[wire];
        inexact.filtered = check.filtered;
        inexact.nodes = ListNodes(scene, users);
    }
}

}  // namespace

void DiagnoseMissingName(const KeptDefinition& definition, scene::MaterialLibrary& library,
                         const std::string& sceneFile, const Diagnostic& like,
                         std::vector<Diagnostic>& out) {
    // The run's own lookup decides.
    if (library.FindMtlByName(definition.name.c_str()) >= 0) return;
    // Copying like keeps the fields the caller set, such as the ACI number. Kind and severity are
    // overwritten together, so like may have been made for another kind of finding.
    Diagnostic& missing = out.emplace_back(like);
    missing.kind = DiagnosticKind::NameNotInLibrary;
    missing.severity = SeverityOf(missing.kind);
    missing.line = definition.line;
    missing.bytes = definition.piece;
    missing.text = definition.name;
    missing.sceneFile = sceneFile;
    if (const auto suggestion = SuggestName(library, definition.name)) {
        missing.suggestion = suggestion->name;
        missing.fixes = suggestion->fixes;
    }
}

std::vector<Diagnostic> DiagnoseAgainstScene(const TableReading& reading, scene::Scene& scene,
                                             const SceneCheck& check) {
    std::vector<Diagnostic> out;
    const bool emptyLibrary = scene.Library().Size() == 0;
    if (emptyLibrary) out.push_back(Diagnosed(DiagnosticKind::EmptyLibrary, check.sceneFile));
    std::vector<MatchedNode> nodes = MatchSceneNodes(scene, check.strict, check.filtered);
    // Asked before the layer filter below: a scene whose nodes all take their material from the
    // layer table still has translatable nodes and must not get this finding.
    if (nodes.empty())
        out.push_back(Diagnosed(DiagnosticKind::NoTranslatableNodes, check.sceneFile));
    // Nodes whose layer the layer table matches take their material from it, whatever
    // their colour.
    if (check.layers) {
        nodes.erase(std::remove_if(nodes.begin(), nodes.end(),
                                   [&](const MatchedNode& matched) {
                                       // Null for a node on no layer; such a node stays with the
                                       // ACI table.
                                       const std::string* layer = layertable::LayerOf(*matched.node);
                                       return layer && check.layers->FirstMatch(*layer);
                                   }),
                    nodes.end());
    }
    // With nothing to bind to, every name would be reported.
    if (!emptyLibrary) AddMissingNames(reading, scene, check, out);
    AddUndefinedNumbers(reading, scene, nodes, check, out);
    AddInexactColours(scene, nodes, check, out);
    return out;
}

}  // namespace tabletools
