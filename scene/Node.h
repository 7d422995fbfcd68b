#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "host/INode.h"
#include "host/Object.h"
#include "scene/NodeDetail.h"

namespace scene {

class Scene;

// The host's packing, under the name scenes built in code use.
constexpr PackedColor Rgb(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    return PackColor(red, green, blue);
}

// What a node shows: only its superclass matters to the plug-in, so the nodes of one
// scene share one object for each (Scene::ObjectOf).
class SceneObject final : public Object {
public:
    explicit SceneObject(SClass_ID superClass = 0) : superClass_(superClass) {}
    SClass_ID SuperClassID() override { return superClass_; }
    SClass_ID SuperClass() const { return superClass_; }

private:
    SClass_ID superClass_;
};

// A node of a Scene. Made by Scene::AddNode or AddChild; the scene owns every node, so
// a node never destroys its children and deep hierarchies cost no stack.
class Node final : public INode {
public:
    Node(Scene& scene, std::uint32_t index, std::string name);
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    const char* GetName() override { return name_.c_str(); }
    int NumberOfChildren() override { return static_cast<int>(children_.size()); }
    // None outside 0 to NumberOfChildren() - 1.
    INode* GetChildNode(int i) override;
    int Renderable() override { return renderable_ ? 1 : 0; }
    Object* GetObjectRef() override { return object_; }
    PackedColor GetWireColor() override { return wire_; }
    Mtl* GetMtl() override { return mtl_; }
    // Recorded on the undo stack while theHold is holding.
    void SetMtl(Mtl* mtl) override;

    // Building. Nothing here is recorded on the undo stack.
    Node& AddChild(std::string name = {});
    Node& WithName(std::string name);
    Node& WithObject(SClass_ID superClass);
    Node& WithGeometry() { return WithObject(GEOMOBJECT_CLASS_ID); }
    Node& WithoutObject();
    Node& WithWire(PackedColor wire);
    Node& WithWire(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
        return WithWire(Rgb(red, green, blue));
    }
    Node& WithMaterial(Mtl* mtl);
    Node& WithRenderable(bool renderable);

    const std::string& Name() const { return name_; }
    const std::vector<Node*>& Children() const { return children_; }
    Node& Child(std::size_t i) const { return *children_[i]; }
    bool HasObject() const { return object_ != nullptr; }
    SClass_ID ObjectClass() const { return object_ ? object_->SuperClass() : 0; }
    PackedColor Wire() const { return wire_; }
    Mtl* AssignedMtl() const { return mtl_; }
    bool IsRenderable() const { return renderable_; }
    Scene& OwnerScene() const { return *scene_; }

    // Transform, mesh and drawing origin; none for a node that has none of them.
    const NodeDetail* Detail() const { return detail_; }
    NodeDetail& EditDetail();

    // Its place in the scene's node order (Scene::NodeAt), which it keeps for its life.
    std::size_t Index() const { return index_; }

private:
    friend class Scene;
    friend class MaterialChanges;

    Scene* scene_;
    std::string name_;
    std::vector<Node*> children_;
    SceneObject* object_ = nullptr;  // the scene's one of its class
    Mtl* mtl_ = nullptr;
    NodeDetail* detail_ = nullptr;  // in the scene's blocks of details
    PackedColor wire_ = 0;
    // Beside wire_, where they cost no padding: a scene of more nodes than 32 bits count
    // would not fit in memory anyway.
    std::uint32_t index_;
    bool renderable_ = true;
};

}  // namespace scene
