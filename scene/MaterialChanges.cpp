/*
 * Records which material each node had and swaps it with the current one to undo or redo. Nodes
 * are kept by index and materials by their place in materials_, and the scene is touched only
 * while its alive token lasts.
 */
#include "scene/MaterialChanges.h"

#include "scene/Node.h"
#include "scene/Scene.h"

namespace scene {

MaterialChanges::MaterialChanges(Scene& scene) : scene_(&scene), sceneAlive_(scene.AliveToken()) {
    scene.openChanges_ = this;
}

MaterialChanges::~MaterialChanges() {
    // A newer record may have taken over as the open one; it must stay registered.
    if (!sceneAlive_.expired() && scene_->openChanges_ == this) scene_->openChanges_ = nullptr;
}

void MaterialChanges::Add(Node& node, Mtl* before) {
    changes_.push_back({static_cast<std::uint32_t>(node.Index()), NumberOf(before)});
}

std::uint32_t MaterialChanges::NumberOf(Mtl* material) {
    // A run changes node after node from the same few materials.
    if (!materials_.empty() && materials_[last_] == material) return last_;
    const auto found = numbers_.find(material);
    if (found != numbers_.end()) {
        last_ = found->second;
    } else {
        last_ = static_cast<std::uint32_t>(materials_.size());
        materials_.push_back(material);
        numbers_.emplace(material, last_);
    }
    return last_;
}

// If a node went from A to B to C, its changes hold A and B. Restore runs backwards, giving the
// node B and then A, and leaves B and C in the changes for Redo to run forwards.
void MaterialChanges::Swap(Change& change) {
    Node& node = scene_->NodeAt(change.node);
    Mtl* const had = node.mtl_;
    node.mtl_ = materials_[change.material];
    change.material = NumberOf(had);
}

// A step of a scene that is gone has nothing left to change.
void MaterialChanges::Restore(int) {
    if (sceneAlive_.expired()) return;
    for (auto change = changes_.rbegin(); change != changes_.rend(); ++change) Swap(*change);
}

void MaterialChanges::Redo() {
    if (sceneAlive_.expired()) return;
    for (auto& change : changes_) Swap(change);
}

}  // namespace scene
