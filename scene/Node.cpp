#include "scene/Node.h"

#include <memory>

#include "host/Hold.h"
#include "scene/MaterialChanges.h"
#include "scene/Scene.h"

namespace scene {

Node::Node(Scene& scene, std::uint32_t index, std::string name)
    : scene_(&scene), name_(std::move(name)), index_(index) {}

INode* Node::GetChildNode(int i) {
    if (i < 0 || static_cast<std::size_t>(i) >= children_.size()) return nullptr;
    return children_[static_cast<std::size_t>(i)];
}

void Node::SetMtl(Mtl* mtl) {
    if (theHold.Holding()) {
        // The scene's open record is alive; being the hold's last change, it is that change.
        MaterialChanges* changes = scene_->openChanges_;
        if (!changes || theHold.LastPut() != changes) {
            auto fresh = std::make_unique<MaterialChanges>(*scene_);
            changes = fresh.get();
            theHold.Put(std::move(fresh));
        }
        changes->Add(*this, mtl_);
    }
    mtl_ = mtl;
}

NodeDetail& Node::EditDetail() {
    if (!detail_) detail_ = &scene_->details_.EmplaceBack();
    return *detail_;
}

Node& Node::AddChild(std::string name) { return scene_->AddNode(*this, std::move(name)); }

Node& Node::WithName(std::string name) {
    name_ = std::move(name);
    return *this;
}

Node& Node::WithObject(SClass_ID superClass) {
    object_ = &scene_->ObjectOf(superClass);
    return *this;
}

Node& Node::WithoutObject() {
    object_ = nullptr;
    return *this;
}

Node& Node::WithWire(PackedColor wire) {
    wire_ = wire;
    return *this;
}

Node& Node::WithMaterial(Mtl* mtl) {
    mtl_ = mtl;
    return *this;
}

Node& Node::WithRenderable(bool renderable) {
    renderable_ = renderable;
    return *this;
}

}  // namespace scene
