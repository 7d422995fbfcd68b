#pragma once
// The Layer Material Table applied around a translation run, which knows nothing of
// layers. Before the run, the pass notes the nodes the run collects that may take a
// material by the run's own rule (those without one, or all with "update all entries")
// and whose layer a line matches; after it, each of them takes its line's material,
// whatever the run gave it by its ACI number.
#include <cstddef>
#include <string>
#include <vector>

#include "layertable/LayerTable.h"
#include "scene/Scene.h"

class Mtl;

namespace layertable {

// The layer a node came from in a drawing; none for a node that came from none.
const std::string* LayerOf(const scene::Node& node);

// The library material of each definition, none for a name the library lacks: names are
// looked up byte for byte, as the run looks up the ACI table's.
struct BoundTable {
    std::vector<Mtl*> materials;
    // Definitions whose name the library lacks.
    long missing = 0;
};

BoundTable BindLayerTable(const LayerTable& table, scene::MaterialLibrary& library);

struct LayerTarget {
    scene::Node* node = nullptr;
    // What it carried before the run: it keeps that when its line's material is missing.
    Mtl* before = nullptr;
    std::size_t definition = 0;
};

struct LayerPassResult {
    // Nodes that took their line's material, and those that kept theirs for want of it.
    long long set = 0;
    long long kept = 0;
};

class LayerPass {
public:
    LayerPass(scene::Scene& scene, const LayerTable& table, bool updateAll);

    const std::vector<LayerTarget>& Targets() const { return targets_; }
    // How many nodes the run collects, and whether the k-th of them, in the run's order,
    // may take a material and is left to the ACI table.
    std::size_t Collected() const { return roles_.size(); }
    bool LeftToAciTable(std::size_t k) const { return roles_[k] == Role::AciTable; }

    // After the run.
    LayerPassResult Apply(const BoundTable& bound) const;

private:
    enum class Role : unsigned char { Untouched, AciTable, LayerTable };

    std::vector<LayerTarget> targets_;
    std::vector<Role> roles_;
};

}  // namespace layertable
