#include "scene/MaterialChanges.h"

#include "scene/Node.h"
#include "scene/Scene.h"

namespace scene {

MaterialChanges::MaterialChanges(Scene& scene) : scene_(&scene), sceneAlive_(scene.AliveToken()) {
    scene.openChanges_ = this;
}

MaterialChanges::~MaterialChanges() {
    if (!sceneAlive_.expired() && scene_->openChanges_ == this) scene_->openChanges_ = nullptr;
}

void MaterialChanges::Swap(std::pair<Node*, Mtl*>& change) {
    std::swap(change.first->mtl_, change.second);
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
