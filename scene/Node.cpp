/*
 * Implements a node as small numbers and pointers into storage that its scene owns. Child lists
 * and objects are numbered from 1 so that 0 can mean none, and each lookup subtracts 1. SetMtl
 * records the old material for undo while the hold is active; the With methods write their fields
 * directly and return the node, so that calls can be chained.
 */
#include "scene/Node.h"

#include <memory>
#include <stdexcept>
#include <string>

#include "host/Hold.h"
#include "scene/MaterialChanges.h"
#include "scene/Scene.h"

namespace scene {

Node* NodeList::at(std::size_t i) const {
    if (i >= size_) throw std::out_of_range("child " + std::to_string(i) + " of " + std::to_string(size_));
    return (*this)[i];
}

std::string_view Node::Name() const { return NodeNames::View(name_); }

NodeList Node::Children() const {
    if (children_ == 0) return {};
    // The returned list points into this vector's elements, so it must not be used after the
    // vector reallocates.
    const std::vector<std::uint32_t>& list = scene_->childLists_[children_ - 1];
    return {list.data(), list.size(), &scene_->nodes_};
}

INode* Node::GetChildNode(int i) {
    const NodeList children = Children();
    if (i < 0 || static_cast<std::size_t>(i) >= children.size()) return nullptr;
    return children[static_cast<std::size_t>(i)];
}

Object* Node::GetObjectRef() { return object_ != 0 ? scene_->objects_[object_ - 1].get() : nullptr; }

SClass_ID Node::ObjectClass() const { return object_ != 0 ? scene_->objects_[object_ - 1]->SuperClass() : 0; }

void Node::SetMtl(Mtl* mtl) {
    if (theHold.Holding()) {
        // The scene's open record is alive; being the hold's last change, it is that change.
        MaterialChanges* changes = scene_->openChanges_;
        // Consecutive material changes share one record; once something else is put on the hold, a
        // new record keeps the undo order.
        if (!changes || theHold.LastPut() != changes) {
            auto fresh = std::make_unique<MaterialChanges>(*scene_);
            changes = fresh.get();
            theHold.Put(std::move(fresh));
        }
        // Passes the material the node still has, so this must come before the assignment below.
        changes->Add(*this, mtl_);
    }
    mtl_ = mtl;
}

NodeDetail& Node::EditDetail() {
    if (!detail_) detail_ = &scene_->details_.EmplaceBack();
    return *detail_;
}

Node& Node::AddChild(std::string_view name) { return scene_->AddNode(*this, name); }

Node& Node::WithName(std::string_view name) {
    name_ = scene_->nodeNames_.Keep(name);
    return *this;
}

Node& Node::WithObject(SClass_ID superClass) {
    object_ = scene_->ObjectNumber(superClass);
    return *this;
}

Node& Node::WithoutObject() {
    object_ = 0;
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
    renderable_ = renderable ? 1 : 0;
    return *this;
}

}  // namespace scene
