/*
 * Compares a layer table with the layers of the nodes collected from a scene. It gathers the
 * distinct layers, then records for each one which definition matches first and which definitions
 * match at all. From these two records the second loop tells a line that matches nothing from one
 * whose layers earlier lines take. The layers that no line matches end up in a single closing
 * finding.
 */
#include "tabletools/LayerSceneDiagnosis.h"

#include <algorithm>
#include <map>
#include <set>

#include "host/INode.h"
#include "layertable/LayerPass.h"
#include "layertable/LayerPattern.h"
#include "tabletools/SceneDiagnosis.h"
#include "tabletools/Wording.h"
#include "translate/CollectNodes.h"

namespace tabletools {

namespace {

using K = DiagnosticKind;

// The layers of the nodes a run collects, each once, in the order people sort names.
std::vector<std::string> LayersOfNodes(scene::Scene& scene, long long& withoutLayer) {
    // The folded name comes first in the pair, so it decides the order; the original spelling
    // comes second, so two spellings that fold alike both stay, next to each other.
    std::set<std::pair<std::string, std::string>> byFolded;
    for (INode* collected : translate::CollectTranslatableNodes(&scene.Root())) {
        // The walk hands back the scene's own nodes.
        const std::string* layer = layertable::LayerOf(*static_cast<scene::Node*>(collected));
        if (!layer) {
            ++withoutLayer;
            continue;
        }
        byFolded.emplace(layertable::FoldedCase(*layer), *layer);
    }
    std::vector<std::string> layers;
    layers.reserve(byFolded.size());
    for (const auto& [folded, layer] : byFolded) layers.push_back(layer);
    return layers;
}

// The count covers all layers even when the labels stop at shown: 12 layers give 8 labels and a
// count of 12.
NodeList LayerList(const std::vector<std::string>& layers, std::size_t shown = 8) {
    NodeList list;
    list.count = layers.size();
    for (std::size_t i = 0; i < layers.size() && i < shown; ++i) list.labels.push_back(Quoted(layers[i]));
    return list;
}

bool Shadowed(const std::vector<Diagnostic>& readingFindings, long line) {
    return std::any_of(readingFindings.begin(), readingFindings.end(), [&](const Diagnostic& d) {
        return d.line == line && (d.kind == K::LayerLineShadowed || d.kind == K::EmptyLayerPattern);
    });
}

}  // namespace

std::vector<Diagnostic> DiagnoseLayersAgainstScene(const LayerReading& reading, scene::Scene& scene,
                                                   const LayerSceneCheck& check) {
    std::vector<Diagnostic> out;
    const bool emptyLibrary = scene.Library().Size() == 0;
    long long withoutLayer = 0;
    const std::vector<std::string> layers = LayersOfNodes(scene, withoutLayer);
    if (check.sceneFindings && emptyLibrary)
        out.push_back(Diagnosed(K::EmptyLibrary, check.sceneFile));
    // Nodes without a layer are still translatable nodes, so a scene that has only those does not
    // count as empty.
    if (check.sceneFindings && layers.empty() && withoutLayer == 0)
        out.push_back(Diagnosed(K::NoTranslatableNodes, check.sceneFile));

    const std::vector<layertable::LayerDefinition>& definitions = reading.table.Definitions();
    std::vector<std::vector<std::string>> matched(definitions.size());
    std::vector<bool> used(definitions.size());
    std::vector<std::string> unmatched;
    for (const std::string& layer : layers) {
        const std::string folded = layertable::FoldedCase(layer);
        const std::optional<std::size_t> first = reading.table.FirstMatch(layer);
        if (first) used[*first] = true;
        else unmatched.push_back(layer);
        for (std::size_t i = 0; i < definitions.size(); ++i) {
            if (layertable::MatchesFolded(definitions[i].folded, folded)) matched[i].push_back(layer);
        }
    }
    for (std::size_t i = 0; i < definitions.size(); ++i) {
        // With an empty library every name would be missing, so the per-name findings are left
        // out, even when sceneFindings is off.
        if (!emptyLibrary) {
            Diagnostic like = LayerFinding(K::NameNotInLibrary, reading, i, check.tableFile);
            DiagnoseMissingName(reading.names[i], scene.Library(), check.sceneFile, like, out);
        }
        // A line that the reading already reported as shadowed or without a pattern gets no second
        // finding here.
        if (used[i] || Shadowed(reading.diagnostics, definitions[i].line)) continue;
        // Take lines A* and *1 and a single layer A1: the first line is used, while matched for
        // the second holds A1, so the second is outrun. With A2 as the only layer, the second
        // would be unmatched.
        Diagnostic unused = LayerFinding(matched[i].empty() ? K::LayerPatternUnmatched : K::LayerLineOutrun,
                                         reading, i, check.tableFile);
        unused.sceneFile = check.sceneFile;
        unused.layers = LayerList(matched[i]);
        out.push_back(std::move(unused));
    }
    if (!unmatched.empty()) {
        Diagnostic left = Diagnosed(K::LayersWithoutLine, check.sceneFile);
        left.table = TableKind::Layer;
        left.layers = LayerList(unmatched);
        out.push_back(std::move(left));
    }
    return out;
}

}  // namespace tabletools
