#pragma once
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string_view>
#include <vector>

#include "host/INode.h"
#include "host/Object.h"
#include "scene/NodeBlocks.h"
#include "scene/NodeDetail.h"

namespace scene {

class Node;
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

// A node's children, read as a vector of pointers is. The node keeps them as indices in
// its scene's node order, so that a child costs its parent 4 bytes and a node without
// children nothing.
class NodeList {
public:
    class iterator {
    public:
        using iterator_category = std::random_access_iterator_tag;
        using value_type = Node*;
        using difference_type = std::ptrdiff_t;
        using pointer = Node* const*;
        using reference = Node*;

        iterator() = default;
        iterator(const std::uint32_t* at, NodeBlocks<Node>* nodes) : at_(at), nodes_(nodes) {}
        Node* operator*() const;
        Node* operator[](difference_type n) const;
        iterator& operator++() {
            ++at_;
            return *this;
        }
        iterator operator++(int) { return {at_++, nodes_}; }
        iterator& operator--() {
            --at_;
            return *this;
        }
        iterator operator--(int) { return {at_--, nodes_}; }
        iterator& operator+=(difference_type n) {
            at_ += n;
            return *this;
        }
        iterator& operator-=(difference_type n) {
            at_ -= n;
            return *this;
        }
        friend iterator operator+(iterator it, difference_type n) { return it += n; }
        friend iterator operator+(difference_type n, iterator it) { return it += n; }
        friend iterator operator-(iterator it, difference_type n) { return it -= n; }
        friend difference_type operator-(const iterator& a, const iterator& b) { return a.at_ - b.at_; }
        friend bool operator==(const iterator& a, const iterator& b) { return a.at_ == b.at_; }
        friend bool operator!=(const iterator& a, const iterator& b) { return a.at_ != b.at_; }
        friend bool operator<(const iterator& a, const iterator& b) { return a.at_ < b.at_; }

    private:
        const std::uint32_t* at_ = nullptr;
        NodeBlocks<Node>* nodes_ = nullptr;
    };
    using const_iterator = iterator;
    using reverse_iterator = std::reverse_iterator<iterator>;
    using value_type = Node*;
    using size_type = std::size_t;

    NodeList() = default;
    NodeList(const std::uint32_t* indices, std::size_t size, NodeBlocks<Node>* nodes)
        : indices_(indices), size_(size), nodes_(nodes) {}

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    Node* operator[](std::size_t i) const { return begin()[static_cast<std::ptrdiff_t>(i)]; }
    // Throws std::out_of_range past the end, as a vector's does.
    Node* at(std::size_t i) const;
    iterator begin() const { return {indices_, nodes_}; }
    iterator end() const { return {indices_ + size_, nodes_}; }
    reverse_iterator rbegin() const { return reverse_iterator(end()); }
    reverse_iterator rend() const { return reverse_iterator(begin()); }

private:
    const std::uint32_t* indices_ = nullptr;
    std::size_t size_ = 0;
    NodeBlocks<Node>* nodes_ = nullptr;
};

// A node of a Scene. Made by Scene::AddNode or AddChild; the scene owns every node, so
// a node never destroys its children and deep hierarchies cost no stack. A drawing
// makes a node for each of its entities: what a node holds is kept small, its name and
// children in its scene's storage.
class Node final : public INode {
public:
    Node(Scene& scene, std::uint32_t index, const char* name)
        : scene_(&scene), name_(name), index_(index), object_(0), renderable_(1) {}
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    const char* GetName() override { return name_; }
    int NumberOfChildren() override { return static_cast<int>(Children().size()); }
    // None outside 0 to NumberOfChildren() - 1.
    INode* GetChildNode(int i) override;
    int Renderable() override { return renderable_ ? 1 : 0; }
    Object* GetObjectRef() override;
    PackedColor GetWireColor() override { return wire_; }
    Mtl* GetMtl() override { return mtl_; }
    // Recorded on the undo stack while theHold is holding.
    void SetMtl(Mtl* mtl) override;

    // Building. Nothing here is recorded on the undo stack.
    Node& AddChild(std::string_view name = {});
    // The name it had stays in the scene's storage until the scene goes.
    Node& WithName(std::string_view name);
    Node& WithObject(SClass_ID superClass);
    Node& WithGeometry() { return WithObject(GEOMOBJECT_CLASS_ID); }
    Node& WithoutObject();
    Node& WithWire(PackedColor wire);
    Node& WithWire(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
        return WithWire(Rgb(red, green, blue));
    }
    Node& WithMaterial(Mtl* mtl);
    Node& WithRenderable(bool renderable);

    // Valid for the scene's life (or until the next WithName), and followed by a NUL.
    std::string_view Name() const;
    NodeList Children() const;
    Node& Child(std::size_t i) const { return *Children()[i]; }
    bool HasObject() const { return object_ != 0; }
    SClass_ID ObjectClass() const;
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
    const char* name_;  // in the scene's node names
    Mtl* mtl_ = nullptr;
    NodeDetail* detail_ = nullptr;  // in the scene's blocks of details
    // Scenes of more nodes than 32 bits count would not fit in memory anyway.
    std::uint32_t children_ = 0;  // its list in the scene's child lists, 1 up; 0 for none
    std::uint32_t index_;
    PackedColor wire_ = 0;
    // The scene's object of its class, 1 up; 0 for none. A scene holds fewer classes
    // than nodes.
    std::uint32_t object_ : 31;
    std::uint32_t renderable_ : 1;
};

inline Node* NodeList::iterator::operator*() const { return &(*nodes_)[*at_]; }
inline Node* NodeList::iterator::operator[](difference_type n) const { return &(*nodes_)[at_[n]]; }

}  // namespace scene
