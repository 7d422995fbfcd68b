/*
 * Decides before a translation run which of its nodes answer to the layer table, and afterwards
 * puts the layer's material over what the run assigned. The constructor reads materials as they
 * stand, so it must come first. Apply then needs a BoundTable bound from the same table, because
 * each target keeps a definition's position rather than its material.
 */
#include "layertable/LayerPass.h"

#include <optional>
#include <string_view>
#include <unordered_map>

#include "host/INode.h"
#include "translate/CollectNodes.h"

namespace layertable {

const std::string* LayerOf(const scene::Node& node) {
    const scene::NodeDetail* detail = node.Detail();
    return detail && detail->origin ? &detail->origin->Layer() : nullptr;
}

BoundTable BindLayerTable(const LayerTable& table, scene::MaterialLibrary& library) {
    BoundTable bound;
    for (const LayerDefinition& definition : table.Definitions()) {
        Mtl* material = library.Find(definition.name);
        // A missing material still gets its null entry, so positions here equal those in
        // Definitions(): with the second of three names missing, materials is {a, null, c} and
        // missing is 1.
        bound.materials.push_back(material);
        bound.missing += material ? 0 : 1;
    }
    return bound;
}

LayerPass::LayerPass(scene::Scene& scene, const LayerTable& table, bool updateAll) {
    const std::vector<INode*> nodes = translate::CollectTranslatableNodes(&scene.Root());
    roles_.reserve(nodes.size());
    // A drawing has few layers and many nodes on each: each layer is matched once.
    std::unordered_map<std::string_view, std::optional<std::size_t>> lineOf;
    for (INode* collected : nodes) {
        // The walk hands back the scene's own nodes.
        auto* node = static_cast<scene::Node*>(collected);
        Mtl* before = node->AssignedMtl();
        if (before && !updateAll) {
            roles_.push_back(Role::Untouched);
            continue;
        }
        const std::string* layer = LayerOf(*node);
        std::optional<std::size_t> line;
        if (layer) {
            const auto known = lineOf.find(*layer);
            // A failed match is stored too, as an empty optional, so that layer is not searched
            // again.
            line = known != lineOf.end() ? known->second : (lineOf[*layer] = table.FirstMatch(*layer));
        }
        if (!line) {
            roles_.push_back(Role::AciTable);
            continue;
        }
        roles_.push_back(Role::LayerTable);
        targets_.push_back({node, before, *line});
    }
}

LayerPassResult LayerPass::Apply(const BoundTable& bound) const {
    LayerPassResult result;
    for (const LayerTarget& target : targets_) {
        Mtl* material = bound.materials[target.definition];
        // Putting before back also undoes what the run assigned; it may be null, which leaves the
        // node without a material.
        target.node->SetMtl(material ? material : target.before);
        ++(material ? result.set : result.kept);
    }
    return result;
}

}  // namespace layertable
