/*
 * Turns the entities of a drawing into nodes and meshes of a scene. A surface becomes a node under
 * its layer's node; an insert becomes a node that refers to a block definition, built once for
 * each distinct way the block can look and shared by the inserts that agree on it. Add() takes the
 * entities one by one and puts off inserts whose block is not known yet, so Finish() has to follow
 * the last Add(). An insert goes through Expand(): PlaceInsert() checks and weighs it, then makes
 * its node, and Fill() works through a stack of new definitions until nested ones are done too.
 * Node, vertex and skip counts run through the whole build, and the first false ends it with the
 * reason in error_.
 */
#include "dxf/SceneBuilder.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string_view>
#include <utility>

#include "aci/AciFilter.h"
#include "dxf/FaceCheck.h"
#include "dxf/InsertTransform.h"
#include "dxf/Surfaces.h"
#include "text/Quoted.h"

namespace dxf {
namespace {

// Rows and columns below 1 count as 1, so a plain insert has one cell. The product is taken in 64
// bits, where two ints cannot overflow.
std::int64_t CellCount(const Entity& insert) {
    return std::int64_t{std::max(insert.rows, 1)} * std::max(insert.columns, 1);
}

// "3DFACE 1A2": the type and the handle, into name, whose room serves every entity's node.
void SpellNodeName(const Entity& entity, std::string& name) {
    name.assign(TypeName(entity.kind));
    if (entity.handle.empty()) return;
    name += ' ';
    name += entity.handle;
}

std::string NodeName(const Entity& entity) {
    std::string name;
    SpellNodeName(entity, name);
    return name;
}

// Counts that a drawing can make as large as it likes stop at the largest one.
constexpr std::uint64_t kMost = std::numeric_limits<std::uint64_t>::max();
// The room left is compared, not the sum, because the sum itself could wrap: Sum(kMost, 1) finds
// kMost > kMost - 1 and stays at kMost.
std::uint64_t Sum(std::uint64_t a, std::uint64_t b) { return a > kMost - b ? kMost : a + b; }
// The test for zero comes first since a is the divisor.
std::uint64_t Product(std::uint64_t a, std::uint64_t b) { return a != 0 && b > kMost / a ? kMost : a * b; }

// The element of t that no 32-bit float holds, if any.
std::optional<double> BeyondFloats(const scene::Transform& t) {
    for (const double v : t.m) {
        // Negated so that a NaN, for which each comparison is false, is returned like an infinity
        // or a value too large.
        if (!(std::fabs(v) <= std::numeric_limits<float>::max())) return v;
    }
    return std::nullopt;
}

// "1 row", "10 rows".
std::string Many(int count, const std::string& one) {
    return std::to_string(count) + " " + one + (count == 1 ? "" : "s");
}

// The layer in a DefinitionKey when the inherited one makes no difference to the block's content,
// or when none is inherited.
constexpr std::uint32_t kNoLayer = std::numeric_limits<std::uint32_t>::max();

// Adds what one placing skipped as often as it is placed, stopping at kMost instead of wrapping.
void AddTimes(SkippedCounts& to, const SkippedCounts& what, std::uint64_t times) {
    for (std::size_t k = 0; k < kSkipKinds; ++k) to.counts[k] = Sum(to.counts[k], Product(what.counts[k], times));
}

std::string Shortest(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

}  // namespace

SceneBuilder::SceneBuilder(scene::Scene& scene, const Drawing& drawing, const ReadOptions& options,
                           SkippedCounts& skipped)
    : scene_(scene), drawing_(drawing), options_(options), skipped_(skipped) {
    AciFilter::EnsureDerived();
}

// Returns false in every case, so that callers can record the error and leave in one statement. An
// empty place stands for the limits of the whole drawing.
bool SceneBuilder::Fail(ErrorKind kind, Place place, std::string message) {
    error_.kind = kind;
    error_.place = place.Text();
    error_.detail = std::move(message);
    return false;
}

// Called before the nodes it counts are made. The totals are raised first and compared after, so
// nodes added unchecked by LayerNode() and Holder() are caught here as well. Reaching a limit
// exactly is allowed; with a limit of 100 the 101st node fails.
bool SceneBuilder::Counted(std::uint64_t nodes, std::uint64_t vertices) {
    nodes_ += nodes;
    vertices_ += vertices;
    if (nodes_ > options_.maxNodes)
        return Fail(ErrorKind::Limit, {}, "the drawing makes more than " + std::to_string(options_.maxNodes) +
                                              " nodes");
    if (vertices_ > options_.maxVertices)
        return Fail(ErrorKind::Limit, {}, "the drawing makes more than " + std::to_string(options_.maxVertices) +
                                              " vertices");
    return true;
}

// Works out layer, visibility and colour from the entity's own values and what the enclosing
// insert hands down. A true colour of the entity itself wins; otherwise it comes from the same
// source as the index, the layer or the insert. A colour given by number inherits neither.
SceneBuilder::Resolved SceneBuilder::Resolve(int colour, const std::optional<PackedColor>& trueColor,
                                             std::uint32_t layer, const Inherited& from) const {
    Resolved resolved;
    // Entities on layer 0 in a block are on the layer of the insert that places them.
    resolved.layer = layer == Drawing::kLayerZero && from.layer ? *from.layer : layer;
    // The layer has to be settled before this: BYLAYER in a block then means the insert's layer
    // for entities on layer 0.
    const Layer& onLayer = drawing_.LayerAt(resolved.layer);
    resolved.renderable = !onLayer.off && !onLayer.frozen && !from.hidden;
    resolved.trueColor = trueColor;
    if (colour == kColourByLayer) {
        resolved.aci = onLayer.colour;
        if (!resolved.trueColor) resolved.trueColor = onLayer.trueColor;
    } else if (colour == kColourByBlock) {
        resolved.aci = from.aci;
        if (!resolved.trueColor) resolved.trueColor = from.trueColor;
    } else {
        resolved.aci = AciOfColour(colour);
    }
    return resolved;
}

scene::Node& SceneBuilder::LayerNode(std::uint32_t layer) {
    // Indexed by layer number and grown on demand; null marks a layer that has no node so far.
    if (layer >= layerNodes_.size()) layerNodes_.resize(layer + 1, nullptr);
    if (layerNodes_[layer] == nullptr) {
        layerNodes_[layer] = &scene_.Root().AddChild(drawing_.LayerAt(layer).name);
        ++nodes_;  // checked with the next node
    }
    return *layerNodes_[layer];
}

// A surface passes a null parent, so that its layer node is made only if something is shown. An
// insert gets its layer node at once, even when its block is unknown and it has to wait for
// Finish().
bool SceneBuilder::Add(const Entity& entity) {
    const Inherited modelSpace;
    if (entity.kind != EntityKind::Insert) return AddSurface(nullptr, entity, modelSpace, skipped_);
    scene::Node& layerNode = LayerNode(entity.layer);
    if (drawing_.FindBlock(entity.block) == nullptr) {
        pending_.push_back({entity, &layerNode});
        return true;
    }
    return Expand(layerNode, entity, modelSpace);
}

// By now the blocks must all have been read: an insert whose block is still unknown makes
// PlaceInsert() fail here, where Add() only put it off.
bool SceneBuilder::Finish() {
    // Blocks read after an insert was weighed may weigh more now.
    blockPlaced_.clear();
    const Inherited modelSpace;
    for (const Pending& pending : pending_) {
        if (!Expand(*pending.parent, pending.insert, modelSpace)) return false;
    }
    pending_.clear();
    return true;
}

// Leaves the mesh to the caller, which sets it in the detail of the node returned. The wire colour
// comes from the index alone; a true colour is kept only in the origin.
scene::Node* SceneBuilder::AddMeshNode(scene::Node& parent, std::string_view name, const Resolved& resolved,
                                       const std::string& handle) {
    const AciFilter::PaletteEntry& colour = AciFilter::Entry(resolved.aci);
    const auto wire = static_cast<PackedColor>(options_.filteredPalette ? colour.filteredPacked : colour.packed);
    scene::Node& node =
        parent.AddChild(name).WithGeometry().WithWire(wire).WithRenderable(resolved.renderable);
    node.EditDetail().origin = OriginOf(resolved, handle);
    return &node;
}

scene::DrawingOrigin SceneBuilder::OriginOf(const Resolved& resolved, const std::string& handle) {
    // One kept name for each layer, filled at its first use and shared by the nodes on that layer.
    // The size follows the drawing, whose layers may have grown since the last call.
    if (layerNames_.size() < drawing_.LayerCount()) layerNames_.resize(drawing_.LayerCount());
    scene::KeptName& layer = layerNames_[resolved.layer];
    if (layer.Text().empty()) layer = scene_.Names().Keep(drawing_.LayerAt(resolved.layer).name);
    return scene::DrawingOrigin(resolved.aci, layer, scene::DrawingHandle::Of(handle, scene_.Names()),
                                resolved.trueColor);
}

// Builds the surface once and leaves either a mesh or the reasons for having none in made. The
// flag is set before the work, so that an entity without a surface is not tried again by the next
// definition that holds it.
void SceneBuilder::MakeSurface(const Entity& entity, BlockSurface& made) {
    made.made = true;
    scene::MeshData& mesh = made_;
    if (!BuildSurface(entity, mesh)) {
        made.skipped.Add(Skip::CurvesWithoutThickness);
        return;
    }
    std::vector<std::uint32_t> keptFaces;
    // Colours go by face number, so they must be thinned out with the faces, or later faces would
    // take their neighbours' colours. With colours 1, 3, 5 and kept faces 0 and 2, colours 1 and 5
    // remain. The list of kept faces is filled only when a face was dropped.
    if (KeepShownFaces(mesh, made.skipped, keptFaces) && !entity.faceColours.empty()) {
        for (const std::uint32_t face : keptFaces) made.faceColours.push_back(entity.faceColours[face]);
    } else {
        made.faceColours = entity.faceColours;
    }
    if (mesh.Empty()) {
        // Faces left out for a fault were counted as such already.
        if (made.skipped.Total() == 0) made.skipped.Add(Skip::EmptyGeometry);
        return;
    }
    made.mesh = scene_.AddMesh(mesh);
}

// One surface for each entity of each block, whichever definition asks, so that definitions
// differing in colour or layer share the mesh. A later resize can move the entries; Fill() uses
// the reference within a single AddSurface() call.
SceneBuilder::BlockSurface& SceneBuilder::SurfaceOf(const Block& block, std::size_t entity) {
    if (blockSurfaces_.size() < drawing_.BlockCount()) blockSurfaces_.resize(drawing_.BlockCount());
    std::vector<BlockSurface>& surfaces = blockSurfaces_[block.index];
    if (surfaces.size() < block.entities.size()) surfaces.resize(block.entities.size());
    return surfaces[entity];
}

// With made null the entity is in model space and its surface lives only for this call; otherwise
// made is the block's stored surface, built at the first use. An entity that shows nothing is no
// error: it returns true after its skips are counted.
bool SceneBuilder::AddSurface(scene::Node* parent, const Entity& entity, const Inherited& from,
                              SkippedCounts& counts, BlockSurface* made) {
    BlockSurface own;
    BlockSurface& surface = made != nullptr ? *made : own;
    if (!surface.made) MakeSurface(entity, surface);
    // Counted at each use of a stored surface, not just when it is built, as each definition keeps
    // counts of its own.
    counts.Add(surface.skipped);
    if (!surface.mesh) return true;
    const scene::Mesh& mesh = *std::as_const(surface.mesh);
    const std::vector<int>& faceColours = surface.faceColours;
    // A layer gets its node with its first node, not for what is skipped.
    if (parent == nullptr) parent = &LayerNode(entity.layer);
    const Resolved resolved = Resolve(entity.colour, entity.trueColor, entity.layer, from);
    // Polyface faces of their own colours: one node for each colour, in order of first use.
    std::vector<int> faceAci;
    faceAci.reserve(faceColours.size());
    for (const int colour : faceColours) {
        // A face has no true colour of its own, so none is passed, yet BYLAYER or BYBLOCK on a
        // face may still bring one index or another. Different face colours can therefore end as
        // the same index, and are grouped by that.
        faceAci.push_back(colour == kColourOfEntity ? resolved.aci
                                                    : Resolve(colour, {}, entity.layer, from).aci);
    }
    std::vector<int> colours;
    for (const int aci : faceAci) {
        if (std::find(colours.begin(), colours.end(), aci) == colours.end()) colours.push_back(aci);
    }
    if (colours.size() <= 1) {
        if (!Counted(1, mesh.VertexCount())) return false;
        Resolved single = resolved;
        // All faces agree on an index other than the entity's. The entity's true colour belongs to
        // the entity's own index and would misstate theirs.
        if (!colours.empty() && colours.front() != resolved.aci) {
            single.aci = colours.front();
            single.trueColor.reset();
        }
        // A model-space entity's mesh is its node's alone; a block entity's, every definition's.
        SpellNodeName(entity, name_);
        scene::Node* node = AddMeshNode(*parent, name_, single, entity.handle);
        node->EditDetail().mesh = made != nullptr ? surface.mesh : own.mesh;
        return true;
    }
    // Indices 1, 3, 1 on three faces give two nodes: faces 0 and 2 under "(ACI 1)", then face 1
    // under "(ACI 3)". Each part is a new mesh, and its vertices count against the limit.
    for (const int aci : colours) {
        std::vector<std::uint32_t> faces;
        for (std::uint32_t f = 0; f < faceAci.size(); ++f) {
            if (faceAci[f] == aci) faces.push_back(f);
        }
        const scene::MeshData part = SubMesh(mesh, faces);
        if (!Counted(1, part.VertexCount())) return false;
        Resolved face = resolved;
        if (aci != resolved.aci) {
            face.aci = aci;
            face.trueColor.reset();
        }
        const std::string name = NodeName(entity) + " (ACI " + std::to_string(aci) + ")";
        AddMeshNode(*parent, name, face, entity.handle)->EditDetail().mesh = scene_.AddMesh(part);
    }
    return true;
}

// The common parent of the definitions, made with the first of them, so that a drawing without
// expanded inserts has no such node.
scene::Node& SceneBuilder::Holder() {
    if (holder_ == nullptr) {
        // Not shown itself: its definitions are shown where inserts place them.
        holder_ = &scene_.Root().AddChild("Block definitions").WithRenderable(false);
        ++nodes_;  // checked with the next node
    }
    return *holder_;
}

// Finds whether a block's content depends on the colour or the layer handed down to it. The answer
// is kept for each block, and nested blocks need no look of their own because their inserts are
// entities here.
const SceneBuilder::Uses& SceneBuilder::UsesOf(const Block& block) {
    if (uses_.size() < drawing_.BlockCount()) uses_.resize(drawing_.BlockCount());
    std::optional<Uses>& uses = uses_[block.index];
    if (uses) return *uses;
    uses.emplace();
    // A nested insert hands down what it took: its own BYBLOCK colour, its layer 0.
    for (const Entity& entity : block.entities) {
        const bool byBlock = entity.colour == kColourByBlock ||
                             std::find(entity.faceColours.begin(), entity.faceColours.end(), kColourByBlock) !=
                                 entity.faceColours.end();
        uses->colour = uses->colour || byBlock;
        uses->layer = uses->layer || entity.layer == Drawing::kLayerZero;
    }
    return *uses;
}

// Two inserts share a definition when their keys are equal, so whatever Resolve() may read from
// inherited has to be in the key where the block uses it. A block without BYBLOCK colours or layer
// 0 has one definition for red and blue inserts alike; with a BYBLOCK entity it has two. An entity
// on layer 0 coloured BYLAYER is covered by the layer.
SceneBuilder::DefinitionKey SceneBuilder::KeyOf(const Block& block, const Inherited& inherited) {
    const Uses& uses = UsesOf(block);
    DefinitionKey key{block.index, inherited.hidden, 0, std::nullopt, kNoLayer};
    if (uses.colour) {
        key.aci = inherited.aci;
        key.trueColor = inherited.trueColor;
    }
    if (uses.layer && inherited.layer) key.layer = *inherited.layer;
    return key;
}

// Makes only the empty node and a stack frame; Fill() adds the content. The block is marked active
// until its frame is popped, and meanwhile PlaceInsert() refuses any insert of it, so a definition
// found by its key is one already filled.
bool SceneBuilder::NewDefinition(std::vector<Frame>& stack, const Block& block, const Inherited& inherited,
                                 const DefinitionKey& key, std::size_t& definition) {
    scene::Node& holder = Holder();
    if (!Counted(1, 0)) return false;
    definition = definitions_.size();
    definitions_.push_back({&holder.AddChild(block.name), {}, {}, {}});
    definitionOf_.emplace(key, definition);
    active_[block.index] = 1;
    stack.push_back({&block, 0, definition, inherited});
    return true;
}

// Makes the insert's node and, if no definition fits yet, pushes a frame that the caller must have
// Fill() work off. The checks come before the first node, so a refused insert leaves none behind.
// For an external reference placed stays empty: nothing is made, and there is no definition whose
// skips could be added.
bool SceneBuilder::PlaceInsert(std::vector<Frame>& stack, scene::Node& parent, const Entity& insert,
                         const Inherited& from, bool topLevel, SkippedCounts& counts, Placed& placed) {
    placed = {};
    const Block* block = drawing_.FindBlock(insert.block);
    if (block == nullptr) {
        return Fail(ErrorKind::Content, insert.place, "INSERT of block " +
                                                          text::Quoted(DecodeText(insert.block, drawing_.encoding)) +
                                                          ", which the drawing does not define");
    }
    if (block->externalReference) {
        counts.Add(Skip::ExternalReferences);
        return true;
    }
    // The block is still being filled further down the stack, so placing it would never end. The
    // message names the blocks between: with A holding B and B holding A, the stack is A, B and
    // the text says that A inserts itself through B. Frames below A are not part of the cycle and
    // are left out.
    if (active_[block->index] != 0) {
        std::string chain;
        bool inCycle = false;
        for (const Frame& frame : stack) {
            inCycle = inCycle || frame.block == block;
            if (inCycle && frame.block != block) chain += (chain.empty() ? " through " : ", ") + text::Quoted(frame.block->name);
        }
        return Fail(ErrorKind::Content, insert.place, "block " + text::Quoted(block->name) + " inserts itself" + chain);
    }
    const Resolved resolved = Resolve(insert.colour, insert.trueColor, insert.layer, from);
    Inherited inherited;
    inherited.aci = resolved.aci;
    inherited.trueColor = resolved.trueColor;
    inherited.layer = resolved.layer;
    // Only a frozen layer hides the whole content. A layer that is merely off hides the entities
    // resolved to it, while those on other layers in the block stay visible.
    inherited.hidden = from.hidden || drawing_.LayerAt(resolved.layer).frozen;
    const DefinitionKey key = KeyOf(*block, inherited);
    const auto found = definitionOf_.find(key);
    const bool made = found != definitionOf_.end();
    const std::int64_t cells = CellCount(insert);
    const scene::Transform placement = InsertPlacement(insert);
    // A single insert's whole transform; a multiple insert's cells each add theirs.
    const scene::Transform own = cells == 1 ? placement.Then(InsertCell(insert, block->base, 0, 0)) : placement;
    // Has to precede NewDefinition() and the nodes below, since its estimate is added to the nodes
    // counted so far.
    if (!Weigh(insert, *block, made, topLevel, own)) return false;
    // What the block holds that is no geometry is counted once for each insert of it.
    counts.Add(block->skipped);
    std::size_t definition = made ? found->second : 0;
    if (!made && !NewDefinition(stack, *block, inherited, key, definition)) return false;
    const scene::Node* placesBlock = definitions_[definition].node;
    if (!Counted(1, 0)) return false;
    scene::Node& node = parent.AddChild(block->name).WithRenderable(!inherited.hidden);
    scene::NodeDetail& detail = node.EditDetail();
    detail.origin = OriginOf(resolved, insert.handle);
    placed = {definition, static_cast<std::uint64_t>(cells)};
    detail.transform = own;
    // A single insert refers to the definition from its own node, a multiple one from each cell.
    if (cells == 1) {
        detail.placesBlock = placesBlock;
        return true;
    }
    // The insert's node carries the block's name: the cells, which may be many, only their place.
    const int columns = std::max(insert.columns, 1);
    for (std::int64_t c = 0; c < cells; ++c) {
        // Cells run row by row. With 3 columns, cell 4 is row 1, column 1 counted from 0, and its
        // node is named "[2, 2]".
        const auto row = static_cast<int>(c / columns);
        const auto column = static_cast<int>(c % columns);
        if (!Counted(1, 0)) return false;
        scene::Node& cell = node.AddChild("[" + std::to_string(row + 1) + ", " + std::to_string(column + 1) + "]");
        cell.WithRenderable(!inherited.hidden);
        cell.EditDetail().transform = InsertCell(insert, block->base, row, column);
        cell.EditDetail().placesBlock = placesBlock;
    }
    return true;
}

// Goes depth first with a stack instead of recursion, so deep nesting costs heap, not call stack.
// A nested insert that needs a new definition puts its frame on top; the outer block goes on once
// that is done.
bool SceneBuilder::Fill(std::vector<Frame>& stack) {
    while (!stack.empty()) {
        Frame& top = stack.back();
        if (top.next == top.block->entities.size()) {
            // Definitions it places were filled before it: they went on the stack above it.
            Definition& done = definitions_[top.definition];
            // The total covers one placing of the block. With 2 skips of its own and a nested
            // insert of 6 cells whose definition skipped 3, it is 2 + 6 * 3 = 20.
            done.total = done.own;
            for (const auto& [inner, cells] : done.nested) AddTimes(done.total, definitions_[inner].total, cells);
            active_[top.block->index] = 0;
            stack.pop_back();
            continue;
        }
        // Advanced before the entity is handled, so that the frame resumes behind a nested insert
        // and does not place it again.
        const std::size_t index = top.next++;
        const Block& block = *top.block;
        const Entity& entity = block.entities[index];
        const Inherited inherited = top.inherited;  // PlaceInsert may move the stack
        Definition& definition = definitions_[top.definition];
        if (entity.kind != EntityKind::Insert) {
            if (!AddSurface(definition.node, entity, inherited, definition.own, &SurfaceOf(block, index)))
                return false;
            continue;
        }
        Placed placed;
        if (!PlaceInsert(stack, *definition.node, entity, inherited, false, definition.own, placed)) return false;
        if (placed.definition) definition.nested.emplace_back(*placed.definition, placed.cells);
    }
    return true;
}

// An estimate made before anything is built. Face colours are compared unresolved, so two that
// resolve to one index count twice here though AddSurface() makes one node for them.
std::uint64_t SceneBuilder::NodesOfDefinition(const Block& block) const {
    // Its node and one for each colour of each surface; what it places is weighed when
    // it is placed.
    std::uint64_t nodes = 1;
    for (const Entity& entity : block.entities) {
        if (entity.kind == EntityKind::Insert || !IsSurface(entity)) continue;
        std::vector<int> colours = entity.faceColours;
        std::sort(colours.begin(), colours.end());
        // Sorted first because unique only drops equal neighbours: 3, 1, 3 becomes 1, 3, 3 and
        // gives 2. Without face colours it gives 0, which the next step raises to the one node of
        // a plain surface.
        const auto distinct = static_cast<std::uint64_t>(std::unique(colours.begin(), colours.end()) - colours.begin());
        nodes = Sum(nodes, std::max<std::uint64_t>(distinct, 1));
    }
    return nodes;
}

// Three rows and four columns of a block that places 5 entities give 60.
std::uint64_t SceneBuilder::PlacedByInsert(const Entity& insert, std::uint64_t ofBlock) const {
    return Product(static_cast<std::uint64_t>(CellCount(insert)), ofBlock);
}

// Counts the entities one placing of root brings, nested inserts multiplied out, without building
// anything. Each block is summed once and remembered, so blocks nested many times over, whose
// number of placings grows exponentially, stay cheap to weigh.
std::uint64_t SceneBuilder::PlacedByBlock(const Block& root) {
    blockPlaced_.resize(drawing_.BlockCount());
    weighing_.resize(drawing_.BlockCount(), 0);
    if (blockPlaced_[root.index]) return *blockPlaced_[root.index];
    struct Weighing {
        const Block* block;
        std::size_t next;
        std::uint64_t sum;
    };
    // The insert entity itself is placed too.
    const auto nested = [this](const Entity& insert, std::uint64_t ofBlock) {
        return Sum(PlacedByInsert(insert, ofBlock), 1);
    };
    // Nested blocks with a stack of its own, as deep as the drawing nests them.
    std::vector<Weighing> stack{{&root, 0, 0}};
    weighing_[root.index] = 1;
    while (!stack.empty()) {
        Weighing& top = stack.back();
        if (top.next == top.block->entities.size()) {
            const std::uint64_t placed = top.sum;
            blockPlaced_[top.block->index] = placed;
            weighing_[top.block->index] = 0;
            stack.pop_back();
            if (!stack.empty()) {
                Weighing& outer = stack.back();
                // The outer block's next already points past the insert that led here, hence the
                // step back by one. An insert of 2 by 3 cells whose block places 5 adds 6 * 5 + 1
                // = 31.
                outer.sum = Sum(outer.sum, nested(outer.block->entities[outer.next - 1], placed));
            }
            continue;
        }
        const Entity& entity = top.block->entities[top.next++];
        if (entity.kind != EntityKind::Insert) {
            top.sum = Sum(top.sum, 1);
            continue;
        }
        const Block* inner = drawing_.FindBlock(entity.block);
        // Counts the insert alone when there is no content to add. The mark on blocks still being
        // summed is what ends the loop for a block that contains itself; PlaceInsert() reports
        // that cycle.
        if (inner == nullptr || inner->externalReference || weighing_[inner->index] != 0) {
            top.sum = Sum(top.sum, 1);
        } else if (blockPlaced_[inner->index]) {
            top.sum = Sum(top.sum, nested(entity, *blockPlaced_[inner->index]));
        } else {
            // Nothing is added for this insert yet; its share follows when the inner block is
            // finished and popped.
            weighing_[inner->index] = 1;
            stack.push_back({inner, 0, 0});
        }
    }
    return *blockPlaced_[root.index];
}

// Refuses an insert before its nodes exist, so that a few bytes of input cannot ask for a huge
// scene. It checks the nodes it would make, the entities it would place and the range of its
// transforms, in that order.
bool SceneBuilder::Weigh(const Entity& insert, const Block& block, bool made, bool topLevel,
                         const scene::Transform& own) {
    const std::int64_t cells = CellCount(insert);
    // Said only when it is refused: a drawing may hold millions of inserts.
    const auto what = [&] {
        std::string text = NodeName(insert) + " of block " + text::Quoted(DecodeText(insert.block, drawing_.encoding));
        if (cells > 1) {
            text += " (" + Many(std::max(insert.rows, 1), "row") + " by " + Many(std::max(insert.columns, 1), "column") +
                    ")";
        }
        return text;
    };
    // The insert's node, a node for each cell of a multiple insert, and the definition
    // when it is the first of its kind.
    const auto cellNodes = static_cast<std::uint64_t>(cells > 1 ? cells : 0);
    const std::uint64_t nodes = Sum(Sum(1, cellNodes), made ? 0 : NodesOfDefinition(block));
    if (Sum(nodes_, nodes) > options_.maxNodes)
        return Fail(ErrorKind::Limit, insert.place, what() + " would make " + std::to_string(nodes) +
                                                        " nodes, more than the " + std::to_string(options_.maxNodes) +
                                                        " a drawing may make");
    // Nested inserts are already multiplied into the figure of the top-level one, and weighing
    // them again would count their entities twice.
    if (topLevel) {
        const std::uint64_t placed = PlacedByInsert(insert, PlacedByBlock(block));
        if (Sum(placed_, placed) > options_.maxPlacedEntities)
            return Fail(ErrorKind::Limit, insert.place, what() + " would place " + std::to_string(placed) +
                                                            " entities, more than the " +
                                                            std::to_string(options_.maxPlacedEntities) +
                                                            " a drawing may place through its inserts");
        placed_ = Sum(placed_, placed);
    }
    // The transforms are linear in the row and the column: the corners of the grid are
    // their extremes.
    const int lastRow = std::max(insert.rows, 1) - 1;
    const int lastColumn = std::max(insert.columns, 1) - 1;
    const auto inRange = [&](const scene::Transform& transform) {
        const std::optional<double> far = BeyondFloats(transform);
        return !far || Fail(ErrorKind::Content, insert.place, what() + ": its transform holds " + Shortest(*far) +
                                                                  ", beyond the range of 32-bit floats");
    };
    if (!inRange(own)) return false;
    // For a single insert, own already contains the transform of its only cell.
    if (cells == 1) return true;
    // A grid of 10 rows and 5 columns needs the cells (0, 0), (0, 4), (9, 0) and (9, 4), not all
    // 50.
    for (const int row : {0, lastRow}) {
        for (const int column : {0, lastColumn}) {
            if (!inRange(InsertCell(insert, block.base, row, column))) return false;
        }
    }
    return true;
}

// Places one top-level insert and completes the definitions it needs before returning, so the next
// insert can reuse them.
bool SceneBuilder::Expand(scene::Node& parent, const Entity& insert, const Inherited& from) {
    // Every expansion leaves it all clear again.
    if (active_.size() != drawing_.BlockCount()) active_.assign(drawing_.BlockCount(), 0);
    std::vector<Frame> stack;
    Placed placed;
    if (!PlaceInsert(stack, parent, insert, from, true, skipped_, placed) || !Fill(stack)) return false;
    // Comes after Fill(), which sets the total of a new definition; one made for an earlier insert
    // has its total already. Either way the skips count once for each cell.
    if (placed.definition) AddTimes(skipped_, definitions_[*placed.definition].total, placed.cells);
    return true;
}

}  // namespace dxf
