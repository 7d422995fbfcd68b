/*
 * Builds a scene tree from the caller's flat lists and serves it through the host's node and
 * library interfaces. The constructor fills the library, then checks each node, builds it and
 * hangs it under the root or an earlier node. The run reads the tree through the children and sets
 * materials with SetMtl, which reports them back by list position.
 */
#include "pymodule/FedScene.h"

#include <stdexcept>

#include "aci/AciFilter.h"

namespace pymodule {

namespace {

std::invalid_argument BadNode(std::size_t position, const FedNode& fed, const std::string& what) {
    return std::invalid_argument("node " + std::to_string(position) + " (\"" + fed.name +
                                 "\"): " + what);
}

PackedColor WireOf(const FedNode& fed, bool filtered) {
    // The palette must be the one the run matches against, or the colour could match another
    // number.
    if (fed.aci == 0) return fed.wire;
    const AciFilter::PaletteEntry& entry = AciFilter::Entry(fed.aci);
    return static_cast<PackedColor>(filtered ? entry.filteredPacked : entry.packed);
}

}  // namespace

FedScene::FedScene(const std::vector<FedNode>& nodes, const std::vector<std::string>& library,
                   bool filtered, SetMaterial setMaterial)
    : setMaterial_(std::move(setMaterial)) {
    // The library comes before the nodes, whose constructor looks up their material in it.
    for (const std::string& name : library) library_.Add(name);
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        const FedNode& fed = nodes[i];
        // A parent is thus already built when its child arrives, and no cycle can form: node 2 may
        // name -1, 0 or 1.
        if (fed.parent < -1 || fed.parent >= static_cast<long>(i))
            throw BadNode(i, fed, "parent " + std::to_string(fed.parent) + " is not an earlier node");
        if (fed.material < -1 || fed.material >= library_.Count()) {
            throw BadNode(i, fed, "material " + std::to_string(fed.material) +
                                      " is not one of the " + std::to_string(library.size()) +
                                      " of the library");
        }
        if (fed.aci < 0 || fed.aci > 255)
            throw BadNode(i, fed, "ACI number " + std::to_string(fed.aci) + " is outside 0 to 255");
        // A deque does not move its elements when it grows at the end, so the child pointers stay
        // valid.
        Node& node = nodes_.emplace_back(*this, i, fed, filtered);
        if (fed.parent < 0) {
            root_.AddChild(&node);
        } else {
            nodes_[static_cast<std::size_t>(fed.parent)].AddChild(&node);
        }
    }
}

Mtl* FedScene::MaterialLibrary::operator[](int i) {
    if (i < 0 || i >= Count()) return nullptr;
    return &materials_[static_cast<std::size_t>(i)];
}

int FedScene::MaterialLibrary::FindMtlByName(const char* name) {
    const auto found = byName_.find(name);
    return found == byName_.end() ? -1 : found->second;
}

void FedScene::MaterialLibrary::Add(std::string name) {
    const int position = Count();
    // emplace leaves an existing entry alone, so of two equal names the first position stays. It
    // copies name, which the next line moves from.
    byName_.emplace(name, position);
    materials_.emplace_back(std::move(name)).position = static_cast<std::size_t>(position);
}

FedScene::Node::Node(FedScene& scene, std::size_t position, const FedNode& fed, bool filtered)
    : scene_(scene), position_(position), name_(fed.name), renders_(fed.renders),
      object_(fed.geometry ? GEOMOBJECT_CLASS_ID : HELPER_CLASS_ID), wire_(WireOf(fed, filtered)),
      material_(fed.material < 0 ? nullptr : scene.library_[static_cast<int>(fed.material)]) {}

INode* FedScene::Node::GetChildNode(int i) {
    if (i < 0 || i >= NumberOfChildren()) return nullptr;
    return children_[static_cast<std::size_t>(i)];
}

void FedScene::Node::SetMtl(Mtl* mtl) {
    material_ = mtl;
    ++scene_.assigned_;
    // The cast is unchecked: mtl must come from this scene's library.
    if (scene_.setMaterial_ && mtl)
        scene_.setMaterial_(position_, static_cast<Material*>(mtl)->position);
}

INode* FedScene::RootNode::GetChildNode(int i) {
    if (i < 0 || i >= NumberOfChildren()) return nullptr;
    return children_[static_cast<std::size_t>(i)];
}

}  // namespace pymodule
