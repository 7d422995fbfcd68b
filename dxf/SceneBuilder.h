#pragma once
// Turns the entities of a drawing into scene nodes: resolves their colour (BYLAYER,
// BYBLOCK through the chain of inserts, layer 0 in blocks) and visibility, and expands
// inserts to any depth with a stack of its own, refusing a block that inserts itself.
// An insert is weighed before it is expanded: one that would make more nodes than the
// limits allow, or be placed where no 32-bit float reaches, is refused at its line.
#include <cstdint>
#include <optional>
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
    struct Frame {
        const Block* block;
        std::size_t next;
        scene::Node* parent;  // the node of the current cell
        Inherited inherited;
        const Entity* insert;
        scene::Node* insertNode;
        std::int64_t cell;  // of rows * columns
    };
    struct Pending {
        Entity insert;
        scene::Node* parent;
    };
    // What placing something costs: the nodes it makes at most, and the entities placed.
    struct Cost {
        std::uint64_t nodes = 0;
        std::uint64_t placed = 0;
    };

    // What a block entity's surface came to, made at its first placement and shared by
    // the nodes of every other one.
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
    // surface of its block.
    bool AddSurface(scene::Node* parent, const Entity& entity, const Inherited& from,
                    BlockSurface* made = nullptr);
    void MakeSurface(const Entity& entity, BlockSurface& made);
    BlockSurface& SurfaceOf(const Block& block, std::size_t entity);
    scene::Node* AddMeshNode(scene::Node& parent, std::string name, const Resolved& resolved,
                             const std::string& handle);
    scene::DrawingOrigin OriginOf(const Resolved& resolved, const std::string& handle);
    bool Expand(scene::Node& parent, const Entity& insert, const Inherited& from);
    bool Enter(std::vector<Frame>& stack, scene::Node& parent, const Entity& insert, const Inherited& from);
    bool NextCell(Frame& frame);
    // Before any node of insert is made: its cost within the limits, its place in range.
    bool Weigh(const Entity& insert, const Block& block, const std::string& shownName);
    Cost CostOfInsert(const Entity& insert, const Cost& ofBlock) const;
    // One placement of block, its nested inserts included; a block met again while it is
    // weighed (a block that inserts itself) adds nothing here and is refused when expanded.
    Cost CostOfBlock(const Block& block);
    Cost CostOfEntity(const Entity& entity);
    bool Counted(std::uint64_t nodes, std::uint64_t vertices);
    bool Fail(ErrorKind kind, Place place, std::string message);

    scene::Scene& scene_;
    const Drawing& drawing_;
    ReadOptions options_;
    SkippedCounts& skipped_;
    std::vector<scene::Node*> layerNodes_;
    std::vector<scene::KeptName> layerNames_;  // per layer, once kept in the scene's names
    scene::MeshData made_;  // the surface being made, its room kept for the next one
    std::vector<char> active_;  // per block: on the stack of inserts being expanded
    std::vector<std::vector<BlockSurface>> blockSurfaces_;  // per block, per entity
    std::vector<std::optional<Cost>> blockCosts_;  // per block, once weighed
    std::vector<char> weighing_;                    // per block: being weighed
    std::vector<Pending> pending_;
    std::uint64_t nodes_ = 0;
    std::uint64_t vertices_ = 0;
    std::uint64_t placed_ = 0;  // entities of blocks placed by inserts
    files::FileError error_;
};

}  // namespace dxf
