#pragma once
// A scene the caller describes node by node, as a host outside this program holds it:
// the run reads it through the host's node and library interfaces and hands every
// material it sets back to the caller.
#include <cstddef>
#include <deque>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "host/INode.h"
#include "host/Mtl.h"
#include "host/MtlBaseLib.h"
#include "host/Object.h"

namespace pymodule {

// One node as the caller has it.
struct FedNode {
    std::string name;
    // An earlier node of the list, or -1 for a node at the top of the scene.
    long parent = -1;
    bool geometry = true;
    bool renders = true;
    PackedColor wire = 0;
    // 1 to 255: the node's ACI number is known (a drawing said it), and its wire colour
    // is that number's palette colour in the palette the run matches against. 0: the
    // wire colour above stands.
    int aci = 0;
    // A material of the library, or -1 for none.
    long material = -1;
};

// Told each material the run sets: the node's and the material's positions in the lists.
using SetMaterial = std::function<void(std::size_t node, std::size_t material)>;

class FedScene {
public:
    // Throws std::invalid_argument, naming the node, for a parent that is not an earlier
    // node, a material past the library or an ACI number outside 0 to 255. filtered is
    // the run's palette for the nodes whose ACI number is known.
    FedScene(const std::vector<FedNode>& nodes, const std::vector<std::string>& library,
             bool filtered, SetMaterial setMaterial);
    FedScene(const FedScene&) = delete;
    FedScene& operator=(const FedScene&) = delete;

    INode* Root() { return &root_; }
    MtlBaseLib& Library() { return library_; }
    // The materials the run set so far.
    std::size_t Assigned() const { return assigned_; }

private:
    class Material final : public Mtl {
    public:
        explicit Material(std::string name) : name_(std::move(name)) {}
        const char* GetName() override { return name_.c_str(); }
        std::size_t position = 0;

    private:
        std::string name_;
    };

    class MaterialLibrary final : public MtlBaseLib {
    public:
        int Count() override { return static_cast<int>(materials_.size()); }
        Mtl* operator[](int i) override;
        // Byte for byte; the first of equal names wins.
        int FindMtlByName(const char* name) override;
        void Add(std::string name);
        Material& At(std::size_t i) { return materials_[i]; }

    private:
        std::deque<Material> materials_;
        std::unordered_map<std::string, int> byName_;
    };

    class SceneObject final : public Object {
    public:
        explicit SceneObject(SClass_ID superClass) : superClass_(superClass) {}
        SClass_ID SuperClassID() override { return superClass_; }

    private:
        SClass_ID superClass_;
    };

    class Node final : public INode {
    public:
        Node(FedScene& scene, std::size_t position, const FedNode& fed, bool filtered);
        const char* GetName() override { return name_.c_str(); }
        int NumberOfChildren() override { return static_cast<int>(children_.size()); }
        INode* GetChildNode(int i) override;
        int Renderable() override { return renders_ ? 1 : 0; }
        Object* GetObjectRef() override { return &object_; }
        PackedColor GetWireColor() override { return wire_; }
        Mtl* GetMtl() override { return material_; }
        void SetMtl(Mtl* mtl) override;
        void AddChild(Node* child) { children_.push_back(child); }

    private:
        FedScene& scene_;
        std::size_t position_;
        std::string name_;
        bool renders_;
        SceneObject object_;
        PackedColor wire_;
        Mtl* material_ = nullptr;
        std::vector<Node*> children_;
    };

    // The scene's root: no object, the top-level nodes as its children.
    class RootNode final : public INode {
    public:
        const char* GetName() override { return ""; }
        int NumberOfChildren() override { return static_cast<int>(children_.size()); }
        INode* GetChildNode(int i) override;
        int Renderable() override { return 1; }
        Object* GetObjectRef() override { return nullptr; }
        PackedColor GetWireColor() override { return 0; }
        Mtl* GetMtl() override { return nullptr; }
        void SetMtl(Mtl*) override {}
        void AddChild(Node* child) { children_.push_back(child); }

    private:
        std::vector<Node*> children_;
    };

    RootNode root_;
    MaterialLibrary library_;
    std::deque<Node> nodes_;
    SetMaterial setMaterial_;
    std::size_t assigned_ = 0;
};

}  // namespace pymodule
