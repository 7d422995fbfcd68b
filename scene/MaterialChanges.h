#pragma once
// The undo record of node material changes. One record grows with the changes made in
// a row, so a run over a million nodes costs 8 bytes per change: the node by its index,
// the material by its place among the few materials the changes involve.
#include <cstdint>
#include <memory>
#include <unordered_map>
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
    void Add(Node& node, Mtl* before);
    std::size_t Size() const { return changes_.size(); }

    void Restore(int isUndo) override;
    void Redo() override;

private:
    struct Change {
        std::uint32_t node;      // its index in the scene
        std::uint32_t material;  // in materials_
    };

    // Each change holds the material its node does not have now; swapping takes it
    // back or makes it again, even when one node changed more than once.
    void Swap(Change& change);
    std::uint32_t NumberOf(Mtl* material);

    Scene* scene_;
    std::weak_ptr<const int> sceneAlive_;
    std::vector<Change> changes_;
    std::vector<Mtl*> materials_;
    std::unordered_map<Mtl*, std::uint32_t> numbers_;  // each material's place in materials_
    std::uint32_t last_ = 0;  // the place NumberOf gave last
};

}  // namespace scene
