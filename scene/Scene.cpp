#include "scene/Scene.h"

#include <cassert>
#include <filesystem>

namespace scene {

Scene::Scene() : alive_(std::make_shared<const int>(0)) { nodes_.EmplaceBack(*this, 0, std::string()); }

Scene::~Scene() = default;

Node& Scene::AddNode(Node& parent, std::string name) {
    assert(&parent.OwnerScene() == this);
    Node& child = nodes_.EmplaceBack(*this, static_cast<std::uint32_t>(nodes_.Size()), std::move(name));
    parent.children_.push_back(&child);
    return child;
}

Node& Scene::AddGeometry(Node& parent, std::string name, PackedColor wire, Mtl* material) {
    return AddNode(parent, std::move(name)).WithGeometry().WithWire(wire).WithMaterial(material);
}

DrawingOrigin Scene::Origin(int aci, std::string_view layer, std::string_view handle,
                           std::optional<PackedColor> trueColor) {
    return DrawingOrigin(aci, names_.Keep(layer), DrawingHandle::Of(handle, names_), trueColor);
}

SceneObject& Scene::ObjectOf(SClass_ID superClass) {
    for (const std::unique_ptr<SceneObject>& object : objects_) {
        if (object->SuperClass() == superClass) return *object;
    }
    return *objects_.emplace_back(std::make_unique<SceneObject>(superClass));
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
