#pragma once
// The undo record of node material changes. One record grows with the changes made in
// a row, so a run over a million nodes costs one pointer pair per change.
#include <memory>
#include <utility>
#include <vector>

#include "host/Hold.h"

class Mtl;

namespace scene {

class Node;
class Scene;

class MaterialChanges final : public RestoreObj {
public:
    // Becomes the scene's open record until another one is or this one is gone.
    explicit MaterialChanges(Scene& scene);
    ~MaterialChanges() override;
    MaterialChanges(const MaterialChanges&) = delete;
    MaterialChanges& operator=(const MaterialChanges&) = delete;

    // Records that node had material before its change.
    void Add(Node& node, Mtl* before) { changes_.emplace_back(&node, before); }
    std::size_t Size() const { return changes_.size(); }

    void Restore(int isUndo) override;
    void Redo() override;

private:
    // Each change holds the material its node does not have now; swapping takes it
    // back or makes it again, even when one node changed more than once.
    void Swap(std::pair<Node*, Mtl*>& change);

    Scene* scene_;
    std::weak_ptr<const int> sceneAlive_;
    std::vector<std::pair<Node*, Mtl*>> changes_;
};

}  // namespace scene
