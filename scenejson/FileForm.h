#pragma once
// How a node or the document looked in its scene file, so that writing the scene back
// keeps the file's keys, their order and the forms of their values.
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>

#include "scene/NodeBlocks.h"

namespace scenejson {

// Keys of a node object that the host understands.
enum NodeKey : int {
    kNodeName = 1,
    kNodeObject,
    kNodeWire,
    kNodeMaterial,
    kNodeRenderable,
    // Detail for viewers outside the host; written before the children, which may be many.
    kNodeTransform,
    kNodeMesh,
    kNodeDrawing,
    kNodePlacesBlock,
    kNodeChildren,
};

// Keys of the document object that the host understands.
enum DocumentKey : int {
    kDocMaterialLibraryDir = 1,
    kDocMaterials,
    kDocDrawing,
    kDocRoot,
};

// Known keys in file order, four bits each, so a node pays eight bytes for its order.
class KeyOrder {
public:
    static constexpr int kMaxKeys = 16;

    constexpr KeyOrder() = default;
    static constexpr KeyOrder Of(std::initializer_list<int> codes) {
        KeyOrder order;
        for (int code : codes) order.Append(code);
        return order;
    }

    // Codes fill the order from its low bits without a gap: the highest one tells.
    constexpr int Size() const { return packed_ == 0 ? 0 : (63 - __builtin_clzll(packed_)) / 4 + 1; }
    constexpr int At(int i) const { return static_cast<int>((packed_ >> (4 * i)) & 0xFu); }
    bool Contains(int code) const;
    // Codes are 1 to 15; a full order keeps what it has.
    constexpr void Append(int code) {
        const int size = Size();
        if (size == kMaxKeys) return;
        packed_ |= static_cast<std::uint64_t>(code & 0xF) << (4 * size);
    }

private:
    std::uint64_t packed_ = 0;
};

// Unknown keys of one object with their values, in file order; defined with the readers.
struct ExtraMembers;

// Owns an object's unknown keys; none for most objects.
class ExtraMembersPtr {
public:
    ExtraMembersPtr();
    ~ExtraMembersPtr();
    ExtraMembersPtr(ExtraMembersPtr&&) noexcept;
    ExtraMembersPtr& operator=(ExtraMembersPtr&&) noexcept;

    ExtraMembers* get() const { return members_.get(); }
    ExtraMembers& GetOrCreate();

private:
    std::unique_ptr<ExtraMembers> members_;
};

enum class WireForm : std::uint8_t { HexUpper, HexLower, Array };

// A node built in code writes every known key.
constexpr KeyOrder kEveryNodeKey =
    KeyOrder::Of({kNodeName, kNodeObject, kNodeWire, kNodeMaterial, kNodeRenderable, kNodeChildren});

struct NodeForm {
    KeyOrder keys = kEveryNodeKey;
    bool objectAsNumber = false;
    WireForm wire = WireForm::HexUpper;
    ExtraMembersPtr extras;
};

struct DocumentForm {
    KeyOrder keys = KeyOrder::Of({kDocMaterials, kDocRoot});
    ExtraMembersPtr extras;
};

// How a read file wrote the document and each of its nodes, by the nodes' places in the
// scene's node order (scene::Node::Index). A node added since the read, or a scene
// built in code, takes the writer's own form.
class SceneForm {
public:
    DocumentForm document;

    // The form of the node at index, made on first use.
    NodeForm& Node(std::size_t index);
    const NodeForm& Of(std::size_t index) const;

private:
    // In blocks, as the nodes themselves: growing never moves the forms already made.
    scene::NodeBlocks<NodeForm> nodes_;
};

}  // namespace scenejson
