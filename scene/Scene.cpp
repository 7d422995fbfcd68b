/*
 * Adds nodes, shared objects and drawing origins to a scene, and looks things up in it. Nodes
 * refer to one another by 32-bit index; a parent names its child list by a number counted from 1,
 * so that 0 can mean no children yet. Objects are numbered from 1 as well, one for each
 * superclass.
 */
#include "scene/Scene.h"

#include <cassert>
#include <filesystem>
#include <limits>
#include <stdexcept>

namespace scene {

Scene::Scene() : alive_(std::make_shared<const int>(0)) { nodes_.EmplaceBack(*this, 0, nodeNames_.Keep({})); }

Scene::~Scene() = default;

Node& Scene::AddNode(Node& parent, std::string_view name) {
    assert(&parent.OwnerScene() == this);
    // The new index is the present size, so the last node that fits gets index 4294967295.
    if (nodes_.Size() > std::numeric_limits<std::uint32_t>::max()) throw std::length_error("more than 2^32 nodes");
    if (parent.children_ == 0) {
        childLists_.emplace_back();
        parent.children_ = static_cast<std::uint32_t>(childLists_.size());
    }
    std::vector<std::uint32_t>& siblings = childLists_[parent.children_ - 1];
    // The node exists before its index joins the siblings, so a throw here leaves no index without
    // a node.
    Node& child = nodes_.EmplaceBack(*this, static_cast<std::uint32_t>(nodes_.Size()), nodeNames_.Keep(name));
    siblings.push_back(child.index_);
    return child;
}

Node& Scene::AddGeometry(Node& parent, std::string_view name, PackedColor wire, Mtl* material) {
    return AddNode(parent, name).WithGeometry().WithWire(wire).WithMaterial(material);
}

DrawingOrigin Scene::Origin(int aci, std::string_view layer, std::string_view handle,
                           std::optional<PackedColor> trueColor) {
    return DrawingOrigin(aci, names_.Keep(layer), DrawingHandle::Of(handle, names_), trueColor);
}

SceneObject& Scene::ObjectOf(SClass_ID superClass) { return *objects_[ObjectNumber(superClass) - 1]; }

std::uint32_t Scene::ObjectNumber(SClass_ID superClass) {
    // The last one asked for first: a scene is built class after class.
    if (!objects_.empty() && objects_[lastObject_]->SuperClass() == superClass) return lastObject_ + 1;
    for (std::uint32_t i = 0; i < objects_.size(); ++i) {
        if (objects_[i]->SuperClass() == superClass) {
            lastObject_ = i;
            return i + 1;
        }
    }
    // A node holds its object's number in 31 bits.
    if (objects_.size() >= 0x7FFFFFFFu) throw std::length_error("more than 2^31 object classes");
    // Appended, so numbers given out earlier stay right; each object has its own allocation, so
    // references from ObjectOf outlast the vector's growth.
    objects_.push_back(std::make_unique<SceneObject>(superClass));
    lastObject_ = static_cast<std::uint32_t>(objects_.size() - 1);
    return lastObject_ + 1;
}

Node* Scene::FindNode(std::string_view name) {
    for (std::size_t i = 0; i < nodes_.Size(); ++i) {
        if (nodes_[i].Name() == name) return &nodes_[i];
    }
    return nullptr;
}

std::string Scene::ResolvedMaterialLibraryDir() const {
    namespace fs = std::filesystem;
    const fs::path dir(materialLibraryDir_);
    fs::path resolved;
    // For a folder /work, an empty dir gives /work and maps/../lib gives /work/lib; the path is
    // tidied as text, without looking at the disk.
    if (dir.empty()) {
        resolved = folder_;
    } else if (dir.is_absolute() || folder_.empty()) {
        resolved = dir;
    } else {
        resolved = fs::path(folder_) / dir;
    }
    if (resolved.empty()) return ".";
    return resolved.lexically_normal().string();
}

}  // namespace scene
