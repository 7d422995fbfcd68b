#include "tabletools/TableDraft.h"

#include <algorithm>
#include <map>
#include <unordered_map>

#include "tabletools/SceneNodes.h"
#include "host/Mtl.h"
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

void AddUse(DraftLine& line, const std::string& name, std::size_t position,
            const scene::Node* node) {
    auto use = std::find_if(line.uses.begin(), line.uses.end(),
                            [&](const MaterialUse& u) { return u.name == name; });
    if (use == line.uses.end()) {
        line.uses.push_back({name, position, {}});
        use = line.uses.end() - 1;
    }
    use->nodes.push_back(node);
}

void Propose(DraftLine& line) {
    std::stable_sort(line.uses.begin(), line.uses.end(),
                     [](const MaterialUse& a, const MaterialUse& b) {
                         if (a.nodes.size() != b.nodes.size())
                             return a.nodes.size() > b.nodes.size();
                         return a.libraryPosition < b.libraryPosition;
                     });
    if (line.uses.empty()) return;
    line.unwritable = WhyUnwritable(line.uses.front().name, line.aci);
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
        if (Mtl* material = matched.node->AssignedMtl()) {
            const std::string name = names.NameOf(material);
            AddUse(line, name, names.PositionOf(name), matched.node);
        }
    }
    for (auto& [aci, line] : byAci) {
        Propose(line);
        draft.lines.push_back(std::move(line));
    }
    return draft;
}

Unwritable WhyUnwritable(const std::string& name, int aci) {
    if (name.find('\t') != std::string::npos) return Unwritable::HoldsTab;
    if (name.find('\n') != std::string::npos) return Unwritable::HoldsLineEnd;
    if (name.find('\0') != std::string::npos) return Unwritable::HoldsZeroByte;
    // The whole line, its line end included, must come as one piece.
    if (LineLength(name, aci) > translate::table_file::kPieceSize) return Unwritable::TooLong;
    return Unwritable::No;
}

std::size_t LineLength(const std::string& name, int aci) {
    return name.size() + 1 + std::to_string(aci).size() + 1;
}

std::string TableText(const TableDraft& draft) {
    std::string text;
    for (const DraftLine& line : draft.lines)
        text += line.name + '\t' + std::to_string(line.aci) + '\n';
    return text;
}

}  // namespace tabletools
