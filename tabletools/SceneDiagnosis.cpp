#include "tabletools/SceneDiagnosis.h"

#include <array>
#include <map>

#include "tabletools/SceneNodes.h"

namespace tabletools {

namespace {

std::string Trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r\n\v\f");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n\v\f") - first + 1);
}

bool SameIgnoringCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) {
            return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
        };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

// The first library name that differs from name only in case or surrounding spaces.
const std::string* CloseName(const scene::MaterialLibrary& library, const std::string& name) {
    const std::string wanted = Trimmed(name);
    for (std::size_t i = 0; i < library.Size(); ++i) {
        if (SameIgnoringCase(Trimmed(library.At(i).Name()), wanted)) return &library.At(i).Name();
    }
    return nullptr;
}

void AddMissingNames(const TableReading& reading, scene::Scene& scene, const SceneCheck& check,
                     std::vector<Diagnostic>& out) {
    scene::MaterialLibrary& library = scene.Library();
    for (int aci = 0; aci < kTableSize; ++aci) {
        const auto& definition = reading.entries[static_cast<std::size_t>(aci)];
        // The run's own lookup decides.
        if (!definition || library.FindMtlByName(definition->name.c_str()) >= 0) continue;
        Diagnostic& missing = out.emplace_back(
            Diagnosed(DiagnosticKind::NameNotInLibrary, check.tableFile, definition->line));
        missing.bytes = definition->piece;
        missing.aci = aci;
        missing.text = definition->name;
        missing.sceneFile = check.sceneFile;
        if (const std::string* close = CloseName(library, definition->name))
            missing.suggestion = *close;
    }
}

void AddUndefinedNumbers(const TableReading& reading, const scene::Scene& scene,
                         const std::vector<MatchedNode>& nodes, const SceneCheck& check,
                         std::vector<Diagnostic>& out) {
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
        aciOf[wire] = matched.aci;
    }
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

std::vector<Diagnostic> DiagnoseAgainstScene(const TableReading& reading, scene::Scene& scene,
                                             const SceneCheck& check) {
    std::vector<Diagnostic> out;
    const bool emptyLibrary = scene.Library().Size() == 0;
    if (emptyLibrary) out.push_back(Diagnosed(DiagnosticKind::EmptyLibrary, check.sceneFile));
    const std::vector<MatchedNode> nodes = MatchSceneNodes(scene, check.strict, check.filtered);
    if (nodes.empty())
        out.push_back(Diagnosed(DiagnosticKind::NoTranslatableNodes, check.sceneFile));
    // With nothing to bind to, every name would be reported.
    if (!emptyLibrary) AddMissingNames(reading, scene, check, out);
    AddUndefinedNumbers(reading, scene, nodes, check, out);
    AddInexactColours(scene, nodes, check, out);
    return out;
}

}  // namespace tabletools
