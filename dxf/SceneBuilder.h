#pragma once
// Turns the entities of a drawing into scene nodes: resolves their colour (BYLAYER,
// BYBLOCK through the chain of inserts, layer 0 in blocks) and visibility. A block's
// entities become nodes once, a definition under the scene's node of block definitions,
// for each distinct thing its inserts hand down (colour, layer, frozen); an insert is
// one node placing that definition. Definitions are filled to any depth of nesting with a
// stack of its own, refusing a block that inserts itself. An insert is weighed before it
// is placed: one that would make more nodes or place more entities than the limits
// allow, or be placed where no 32-bit float reaches, is refused at its line.
#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "dxf/Drawing.h"
#include "dxf/DrawingFile.h"
#include "dxf/Entity.h"
#include "scene/Scene.h"

namespace dxf {

class SceneBuilder {
public:
    SceneBuilder(scene::Scene& scene, const Drawing& drawing, const ReadOptions& options,
                 SkippedCounts& skipped);

    // A model-space entity, under the node of its layer. An insert whose block is not
    // read yet is expanded by Finish.
    bool Add(const Entity& entity);
    bool Finish();
    const files::FileError& Error() const { return error_; }

private:
    // What an insert hands to the entities of its block.
    struct Inherited {
        int aci = 7;  // for BYBLOCK; 7 in model space
        std::optional<PackedColor> trueColor;
        std::optional<std::uint32_t> layer;  // for layer 0
        bool hidden = false;                 // the insert or one above it is on a frozen layer
    };
    struct Resolved {
        int aci = 7;
        std::optional<PackedColor> trueColor;
        std::uint32_t layer = 0;
        bool renderable = true;
    };
    // A block's entities made into nodes once for every insert that hands them the same:
    // inserts of one colour on one layer share one, and so do inserts of any colour when
    // no entity of the block takes the insert's colour.
    struct DefinitionKey {
        std::size_t block;
        bool hidden;
        int aci;  // 0 when the block takes no colour of its insert
        std::optional<PackedColor> trueColor;
        std::uint32_t layer;  // kNoLayer when it has no entity on layer 0

        bool operator<(const DefinitionKey& other) const {
            return std::tie(block, hidden, aci, trueColor, layer) <
                   std::tie(other.block, other.hidden, other.aci, other.trueColor, other.layer);
        }
    };
    struct Definition {
        scene::Node* node;
        SkippedCounts own;    // its entities'
        // Definitions placed inside it, with the number of cells they are placed in.
        std::vector<std::pair<std::size_t, std::uint64_t>> nested;
        SkippedCounts total;  // what one placement skips, once it is made
    };
    // A definition being filled with its block's entities.
    struct Frame {
        const Block* block;
        std::size_t next;
        std::size_t definition;
        Inherited inherited;
    };
    struct Placed {
        std::optional<std::size_t> definition;
        std::uint64_t cells = 0;
    };
    struct Pending {
        Entity insert;
        scene::Node* parent;
    };
    // What a block takes from the inserts that place it.
    struct Uses {
        bool colour = false;
        bool layer = false;
    };

    // What a block entity's surface came to, made once and shared by the nodes of every
    // definition of its block.
    struct BlockSurface {
        bool made = false;
        SkippedCounts skipped;  // counted again at every placement
        scene::MeshRef mesh;  // none when nothing of it is shown
        std::vector<int> faceColours;     // of the faces kept
    };

    Resolved Resolve(int colour, const std::optional<PackedColor>& trueColor, std::uint32_t layer,
                     const Inherited& from) const;
    scene::Node& LayerNode(std::uint32_t layer);
    // Under parent; none: under the node of the entity's layer. A block entity brings the
    // surface of its block. What is skipped is counted into counts.
    bool AddSurface(scene::Node* parent, const Entity& entity, const Inherited& from, SkippedCounts& counts,
                    BlockSurface* made = nullptr);
    void MakeSurface(const Entity& entity, BlockSurface& made);
    BlockSurface& SurfaceOf(const Block& block, std::size_t entity);
    scene::Node* AddMeshNode(scene::Node& parent, std::string_view name, const Resolved& resolved,
                             const std::string& handle);
    scene::DrawingOrigin OriginOf(const Resolved& resolved, const std::string& handle);
    bool Expand(scene::Node& parent, const Entity& insert, const Inherited& from);
    // The insert's node, and its cells' for a multiple insert, placing the definition of
    // its block for what it hands down; a definition not made yet goes on the stack.
    bool PlaceInsert(std::vector<Frame>& stack, scene::Node& parent, const Entity& insert, const Inherited& from,
               bool topLevel, SkippedCounts& counts, Placed& placed);
    bool NewDefinition(std::vector<Frame>& stack, const Block& block, const Inherited& inherited,
                       const DefinitionKey& key, std::size_t& definition);
    bool Fill(std::vector<Frame>& stack);
    DefinitionKey KeyOf(const Block& block, const Inherited& inherited);
    const Uses& UsesOf(const Block& block);
    scene::Node& Holder();
    // Before any node of insert is made: the nodes it makes and the entities it places
    // within the limits, its place in range. Only an insert of model space places
    // entities of its own; the placements of one inside a block are counted with it.
    // own: a single insert's whole transform, a multiple insert's placement.
    bool Weigh(const Entity& insert, const Block& block, bool made, bool topLevel, const scene::Transform& own);
    std::uint64_t PlacedByInsert(const Entity& insert, std::uint64_t ofBlock) const;
    // What one placement of block places, its nested inserts included; a block met again
    // while it is weighed (a block that inserts itself) adds nothing here and is refused
    // when placed.
    std::uint64_t PlacedByBlock(const Block& block);
    std::uint64_t NodesOfDefinition(const Block& block) const;
    bool Counted(std::uint64_t nodes, std::uint64_t vertices);
    bool Fail(ErrorKind kind, Place place, std::string message);

    scene::Scene& scene_;
    const Drawing& drawing_;
    ReadOptions options_;
    SkippedCounts& skipped_;
    std::vector<scene::Node*> layerNodes_;
    std::vector<scene::KeptName> layerNames_;  // per layer, once kept in the scene's names
    scene::MeshData made_;  // the surface being made, its room kept for the next one
    std::string name_;      // the name of the node being made, its room kept likewise
    scene::Node* holder_ = nullptr;
    std::vector<char> active_;  // per block: on the stack of definitions being filled
    std::vector<std::vector<BlockSurface>> blockSurfaces_;  // per block, per entity
    std::vector<std::optional<Uses>> uses_;                 // per block, once looked at
    std::deque<Definition> definitions_;
    std::map<DefinitionKey, std::size_t> definitionOf_;
    std::vector<std::optional<std::uint64_t>> blockPlaced_;  // per block, once weighed
    std::vector<char> weighing_;                              // per block: being weighed
    std::vector<Pending> pending_;
    std::uint64_t nodes_ = 0;
    std::uint64_t vertices_ = 0;
    std::uint64_t placed_ = 0;  // entities of blocks placed by inserts
    files::FileError error_;
};

}  // namespace dxf
