#pragma once
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "scene/LengthUnit.h"
#include "scene/Material.h"
#include "scene/Node.h"
#include "scene/NodeBlocks.h"
#include "scene/NodeNames.h"

namespace scene {

class MaterialChanges;

// A whole scene: the node hierarchy under one root, the scene material library and the
// host's material-library directory. Build one in code:
//
//     scene::Scene scene;
//     Mtl* brick = &scene.AddMaterial("Brick");
//     scene.Root().AddChild("Wall01").WithGeometry().WithWire(252, 0, 0);
//     scene.AddGeometry(scene.Root(), "Door", scene::Rgb(0, 0, 255), brick);
class Scene {
public:
    Scene();
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // Unnamed, without object; its children are the scene's top-level nodes.
    Node& Root() { return nodes_[0]; }
    const Node& Root() const { return nodes_[0]; }

    // A new last child of parent, which must belong to this scene.
    Node& AddNode(Node& parent, std::string_view name = {});
    Node& AddGeometry(Node& parent, std::string_view name, PackedColor wire, Mtl* material = nullptr);
    Material& AddMaterial(std::string name) { return library_.Add(std::move(name)); }
    // A mesh for nodes of this scene, kept in its store for the scene's life.
    MeshRef AddMesh(const MeshData& mesh) { return meshes_.Add(mesh); }
    const MeshStore& Meshes() const { return meshes_; }
    // Names its nodes share: drawing layers, handles that are no number.
    NameTable& Names() { return names_; }
    // A drawing origin with its layer and handle kept in this scene's names.
    DrawingOrigin Origin(int aci, std::string_view layer, std::string_view handle,
                         std::optional<PackedColor> trueColor = std::nullopt);
    // The object that every node of that superclass shows.
    SceneObject& ObjectOf(SClass_ID superClass);

    MaterialLibrary& Library() { return library_; }
    const MaterialLibrary& Library() const { return library_; }

    // Every node in the order it was added, the root first.
    std::size_t NodeCount() const { return nodes_.Size(); }
    Node& NodeAt(std::size_t i) { return nodes_[i]; }
    const Node& NodeAt(std::size_t i) const { return nodes_[i]; }
    // The first node added with this name; none when there is no such node.
    Node* FindNode(std::string_view name);

    // As the scene file has it: absolute, or relative to Folder(); empty means Folder().
    const std::string& MaterialLibraryDir() const { return materialLibraryDir_; }
    void SetMaterialLibraryDir(std::string dir) { materialLibraryDir_ = std::move(dir); }
    // The folder of the scene's file; empty for a scene built in code (the current folder).
    const std::string& Folder() const { return folder_; }
    void SetFolder(std::string folder) { folder_ = std::move(folder); }
    // The material-library directory as a path the host can hand out.
    std::string ResolvedMaterialLibraryDir() const;

    // The unit of the scene's coordinates, for viewers that work in metres; none for a
    // scene that does not say, taken as metres.
    const std::optional<LengthUnit>& Units() const { return units_; }
    void SetUnits(std::optional<LengthUnit> units) { units_ = units; }

    // Expires with the scene, so undo steps of a scene that is gone change nothing.
    std::weak_ptr<const int> AliveToken() const { return alive_; }

private:
    friend class MaterialChanges;
    friend class Node;

    // The object of that superclass as a node holds it: its place in objects_, 1 up.
    std::uint32_t ObjectNumber(SClass_ID superClass);

    std::shared_ptr<const int> alive_;
    // The undo record of material changes made last, while it exists: SetMtl grows it
    // while it is the hold's last change, and so never asks a change for its type.
    MaterialChanges* openChanges_ = nullptr;
    // Before the nodes and their details, which refer to them, and so destroyed after them.
    Pages pages_;
    MeshStore meshes_{pages_};
    NameTable names_;
    NodeNames nodeNames_{pages_};
    std::vector<std::unique_ptr<SceneObject>> objects_;
    std::uint32_t lastObject_ = 0;  // the one ObjectNumber found last
    NodeBlocks<Node> nodes_{pages_};
    // The children of each node that has any, as indices of nodes_.
    std::vector<std::vector<std::uint32_t>> childLists_;
    // Those nodes have that carry more than the plug-in sees, in blocks as the nodes are.
    NodeBlocks<NodeDetail> details_{pages_};
    MaterialLibrary library_;
    std::string materialLibraryDir_;
    std::string folder_;
    std::optional<LengthUnit> units_;
};

}  // namespace scene
