/*
 * Drafts an ACI table or a layer table from the materials a scene's nodes already carry, and
 * writes the draft as table text. Both draft functions group the collected nodes in a map, by ACI
 * number or by case-folded layer, and AddUse tallies the material names in each group. Once a
 * group is complete, Propose ranks its names and takes the first if it can be written in a line.
 * Nodes that fit no group are kept in separate lists of the draft. The text functions then print
 * the lines as they stand.
 */
#include "tabletools/TableDraft.h"

#include <algorithm>
#include <map>
#include <unordered_map>

#include "host/INode.h"
#include "host/Mtl.h"
#include "layertable/LayerPass.h"
#include "layertable/LayerPattern.h"
#include "tabletools/SceneNodes.h"
#include "translate/CollectNodes.h"
#include "translate/TableFile.h"

namespace tabletools {

namespace {

// A name and its first position for every library material; names outside the
// library (possible only in scenes built in code) come after them.
class MaterialNames {
public:
    explicit MaterialNames(scene::Scene& scene) {
        scene::MaterialLibrary& library = scene.Library();
        for (std::size_t i = 0; i < library.Size(); ++i) {
            const std::string& name = library.At(i).Name();
            byMaterial_.emplace(&library.At(i), name);
            // emplace leaves an existing entry alone, so a name that occurs at positions 2 and 5
            // keeps 2.
            firstPosition_.emplace(name, i);
        }
    }

    // The whole name, zero bytes included, which the host's C text would cut.
    std::string NameOf(Mtl* material) const {
        const auto found = byMaterial_.find(material);
        return found != byMaterial_.end() ? found->second : material->GetName();
    }

    std::size_t PositionOf(const std::string& name) const {
        const auto found = firstPosition_.find(name);
        return found != firstPosition_.end() ? found->second : firstPosition_.size();
    }

private:
    std::unordered_map<const Mtl*, std::string> byMaterial_;
    std::unordered_map<std::string, std::size_t> firstPosition_;
};

// Uses are told apart by name, not by material: two materials with the same name count as one use,
// since a table line can only give the name.
void AddUse(Proposal& line, const std::string& name, std::size_t position,
            const scene::Node* node) {
    auto use = std::find_if(line.uses.begin(), line.uses.end(),
                            [&](const MaterialUse& u) { return u.name == name; });
    if (use == line.uses.end()) {
        line.uses.push_back({name, position, {}});
        // push_back may move the vector's storage and make the old iterator invalid, so it is
        // taken anew.
        use = line.uses.end() - 1;
    }
    use->nodes.push_back(node);
}

// field: what stands after the TAB of the line.
void Propose(Proposal& line, const std::string& field) {
    // Uses with 2, 3 and 3 nodes at library positions 1, 7 and 4 come out as positions 4, 7, 1:
    // more nodes first, then the lower position.
    std::stable_sort(line.uses.begin(), line.uses.end(),
                     [](const MaterialUse& a, const MaterialUse& b) {
                         if (a.nodes.size() != b.nodes.size())
                             return a.nodes.size() > b.nodes.size();
                         return a.libraryPosition < b.libraryPosition;
                     });
    if (line.uses.empty()) return;
    // Only the leading name is tried. If it cannot be written, name stays empty and unwritable
    // tells why; the next use is not proposed in its place.
    line.unwritable = WhyUnwritable(line.uses.front().name, field);
    if (line.unwritable == Unwritable::No) line.name = line.uses.front().name;
}

}  // namespace

TableDraft DraftTable(scene::Scene& scene, bool strict, bool filtered) {
    const MaterialNames names(scene);
    std::map<int, DraftLine> byAci;
    TableDraft draft;
    for (const MatchedNode& matched : MatchSceneNodes(scene, strict, filtered)) {
        if (matched.aci == 0) {
            draft.unmatched.push_back(matched.node);
            continue;
        }
        DraftLine& line = byAci[matched.aci];
        line.aci = matched.aci;
        line.nodes.push_back(matched.node);
        // A node without a material is already in line.nodes, so its number gets a line even if no
        // name can be proposed for it.
        if (Mtl* material = matched.node->AssignedMtl()) {
            const std::string name = names.NameOf(material);
            AddUse(line, name, names.PositionOf(name), matched.node);
        }
    }
    // Proposing has to wait until all nodes are tallied, since the ranking depends on the final
    // node counts. The map's order gives the lines their ascending ACI order.
    for (auto& [aci, line] : byAci) {
        Propose(line, std::to_string(aci));
        draft.lines.push_back(std::move(line));
    }
    return draft;
}

LayerDraft DraftLayerTable(scene::Scene& scene) {
    const MaterialNames names(scene);
    // Layers that differ only in case are one layer to the table.
    std::map<std::string, LayerDraftLine> byLayer;
    LayerDraft draft;
    for (INode* collected : translate::CollectTranslatableNodes(&scene.Root())) {
        // The walk hands back the scene's own nodes.
        const auto* node = static_cast<const scene::Node*>(collected);
        const std::string* layer = layertable::LayerOf(*node);
        if (!layer) {
            draft.withoutLayer.push_back(node);
            continue;
        }
        LayerDraftLine& line = byLayer[layertable::FoldedCase(*layer)];
        // The first node met decides the spelling: with "Walls" before "WALLS", both share one
        // line that shows "Walls".
        if (line.nodes.empty()) line.layer = *layer;
        line.nodes.push_back(node);
        if (Mtl* material = node->AssignedMtl()) {
            const std::string name = names.NameOf(material);
            AddUse(line, name, names.PositionOf(name), node);
        }
    }
    for (auto& [folded, line] : byLayer) {
        // Judged before any proposal, because without a usable pattern no material name could make
        // the line work. The layer goes to unwritableLayers instead.
        const Unwritable layerProblem = WhyLayerUnwritable(line.layer);
        if (layerProblem != Unwritable::No) {
            draft.unwritableLayers.emplace_back(line.layer, layerProblem);
            continue;
        }
        Propose(line, line.layer);
        draft.lines.push_back(std::move(line));
    }
    return draft;
}

Unwritable WhyUnwritable(const std::string& name, const std::string& field) {
    if (name.find('\t') != std::string::npos) return Unwritable::HoldsTab;
    if (name.find('\n') != std::string::npos) return Unwritable::HoldsLineEnd;
    if (name.find('\0') != std::string::npos) return Unwritable::HoldsZeroByte;
    // The whole line, its line end included, must come as one piece.
    if (LineLength(name, field) > translate::table_file::kPieceSize) return Unwritable::TooLong;
    return Unwritable::No;
}

Unwritable WhyUnwritable(const std::string& name, int aci) {
    return WhyUnwritable(name, std::to_string(aci));
}

Unwritable WhyLayerUnwritable(const std::string& layer) {
    // The layer is passed as the name, beside an empty field, to reuse the checks for TAB, LF and
    // zero byte. The length tested is thus that of the shortest line holding this layer; Propose
    // later tests it with the real material name.
    const Unwritable asName = WhyUnwritable(layer, std::string());
    if (asName != Unwritable::No) return asName;
    // A CR at the end would be read as the CR of a CR LF line end.
    if (!layer.empty() && layer.back() == '\r') return Unwritable::HoldsLineEnd;
    if (layertable::HasWildcards(layer)) return Unwritable::HoldsWildcard;
    return Unwritable::No;
}

std::size_t LineLength(const std::string& name, const std::string& field) {
    // The two ones are the TAB and the LF: "Oak" beside "12" takes 3 + 1 + 2 + 1 = 7 bytes.
    return name.size() + 1 + field.size() + 1;
}

std::size_t LineLength(const std::string& name, int aci) { return LineLength(name, std::to_string(aci)); }

std::string TableText(const TableDraft& draft) {
    std::string text;
    // A line without a proposal is written too: its name is empty, so the text starts with the
    // TAB.
    for (const DraftLine& line : draft.lines)
        text += line.name + '\t' + std::to_string(line.aci) + '\n';
    return text;
}

std::string LayerTableText(const LayerDraft& draft) {
    std::string text;
    for (const LayerDraftLine& line : draft.lines) text += line.name + '\t' + line.layer + '\n';
    return text;
}

}  // namespace tabletools
