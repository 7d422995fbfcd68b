#include "dxf/SceneBuilder.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <utility>

#include "aci/AciFilter.h"
#include "dxf/FaceCheck.h"
#include "dxf/InsertTransform.h"
#include "dxf/Surfaces.h"
#include "text/Quoted.h"

namespace dxf {
namespace {

std::int64_t CellCount(const Entity& insert) {
    return std::int64_t{std::max(insert.rows, 1)} * std::max(insert.columns, 1);
}

std::string NodeName(const Entity& entity) {
    std::string name = TypeName(entity.kind);
    if (!entity.handle.empty()) {
        name += ' ';
        name += entity.handle;
    }
    return name;
}

// Counts that a drawing can make as large as it likes stop at the largest one.
constexpr std::uint64_t kMost = std::numeric_limits<std::uint64_t>::max();
std::uint64_t Sum(std::uint64_t a, std::uint64_t b) { return a > kMost - b ? kMost : a + b; }
std::uint64_t Product(std::uint64_t a, std::uint64_t b) { return a != 0 && b > kMost / a ? kMost : a * b; }

// The element of t that no 32-bit float holds, if any.
std::optional<double> BeyondFloats(const scene::Transform& t) {
    for (const double v : t.m) {
        if (!(std::fabs(v) <= std::numeric_limits<float>::max())) return v;
    }
    return std::nullopt;
}

// "1 row", "10 rows".
std::string Many(int count, const std::string& one) {
    return std::to_string(count) + " " + one + (count == 1 ? "" : "s");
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

bool SceneBuilder::Fail(ErrorKind kind, Place place, std::string message) {
    error_.kind = kind;
    error_.place = place.Text();
    error_.detail = std::move(message);
    return false;
}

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

SceneBuilder::Resolved SceneBuilder::Resolve(int colour, const std::optional<PackedColor>& trueColor,
                                             std::uint32_t layer, const Inherited& from) const {
    Resolved resolved;
    // Entities on layer 0 in a block are on the layer of the insert that places them.
    resolved.layer = layer == Drawing::kLayerZero && from.layer ? *from.layer : layer;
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
    if (layer >= layerNodes_.size()) layerNodes_.resize(layer + 1, nullptr);
    if (layerNodes_[layer] == nullptr) {
        layerNodes_[layer] = &scene_.Root().AddChild(drawing_.LayerAt(layer).name);
        ++nodes_;  // checked with the next node
    }
    return *layerNodes_[layer];
}

bool SceneBuilder::Add(const Entity& entity) {
    const Inherited modelSpace;
    if (entity.kind != EntityKind::Insert) return AddSurface(nullptr, entity, modelSpace);
    scene::Node& layerNode = LayerNode(entity.layer);
    if (drawing_.FindBlock(entity.block) == nullptr) {
        pending_.push_back({entity, &layerNode});
        return true;
    }
    return Expand(layerNode, entity, modelSpace);
}

bool SceneBuilder::Finish() {
    // Blocks read after an insert was weighed may weigh more now.
    blockCosts_.clear();
    const Inherited modelSpace;
    for (const Pending& pending : pending_) {
        if (!Expand(*pending.parent, pending.insert, modelSpace)) return false;
    }
    pending_.clear();
    return true;
}

scene::Node* SceneBuilder::AddMeshNode(scene::Node& parent, std::string name, const Resolved& resolved,
                                       const std::string& handle) {
    const AciFilter::PaletteEntry& colour = AciFilter::Entry(resolved.aci);
    const auto wire = static_cast<PackedColor>(options_.filteredPalette ? colour.filteredPacked : colour.packed);
    scene::Node& node =
        parent.AddChild(std::move(name)).WithGeometry().WithWire(wire).WithRenderable(resolved.renderable);
    node.EditDetail().origin = OriginOf(resolved, handle);
    return &node;
}

scene::DrawingOrigin SceneBuilder::OriginOf(const Resolved& resolved, const std::string& handle) {
    if (layerNames_.size() < drawing_.LayerCount()) layerNames_.resize(drawing_.LayerCount());
    scene::KeptName& layer = layerNames_[resolved.layer];
    if (layer.Text().empty()) layer = scene_.Names().Keep(drawing_.LayerAt(resolved.layer).name);
    return scene::DrawingOrigin(resolved.aci, layer, scene::DrawingHandle::Of(handle, scene_.Names()),
                                resolved.trueColor);
}

void SceneBuilder::MakeSurface(const Entity& entity, BlockSurface& made) {
    made.made = true;
    scene::MeshData& mesh = made_;
    if (!BuildSurface(entity, mesh)) {
        made.skipped.Add(Skip::CurvesWithoutThickness);
        return;
    }
    std::vector<std::uint32_t> keptFaces;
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

SceneBuilder::BlockSurface& SceneBuilder::SurfaceOf(const Block& block, std::size_t entity) {
    if (blockSurfaces_.size() < drawing_.BlockCount()) blockSurfaces_.resize(drawing_.BlockCount());
    std::vector<BlockSurface>& surfaces = blockSurfaces_[block.index];
    if (surfaces.size() < block.entities.size()) surfaces.resize(block.entities.size());
    return surfaces[entity];
}

bool SceneBuilder::AddSurface(scene::Node* parent, const Entity& entity, const Inherited& from,
                              BlockSurface* made) {
    BlockSurface own;
    BlockSurface& surface = made != nullptr ? *made : own;
    if (!surface.made) MakeSurface(entity, surface);
    skipped_.Add(surface.skipped);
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
        if (!colours.empty() && colours.front() != resolved.aci) {
            single.aci = colours.front();
            single.trueColor.reset();
        }
        // A model-space entity's mesh is its node's alone; a block entity's, every placement's.
        scene::Node* node = AddMeshNode(*parent, NodeName(entity), single, entity.handle);
        node->EditDetail().mesh = made != nullptr ? surface.mesh : std::move(own.mesh);
        return true;
    }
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

bool SceneBuilder::Enter(std::vector<Frame>& stack, scene::Node& parent, const Entity& insert,
                         const Inherited& from) {
    const Block* block = drawing_.FindBlock(insert.block);
    const std::string shownName = text::Quoted(DecodeText(insert.block, drawing_.encoding));
    if (block == nullptr)
        return Fail(ErrorKind::Content, insert.place, "INSERT of block " + shownName + ", which the drawing does not define");
    if (block->externalReference) {
        skipped_.Add(Skip::ExternalReferences);
        return true;
    }
    if (active_[block->index] != 0) {
        std::string chain;
        bool inCycle = false;
        for (const Frame& frame : stack) {
            inCycle = inCycle || frame.block == block;
            if (inCycle && frame.block != block) chain += (chain.empty() ? " through " : ", ") + text::Quoted(frame.block->name);
        }
        return Fail(ErrorKind::Content, insert.place, "block " + text::Quoted(block->name) + " inserts itself" + chain);
    }
    if (!Weigh(insert, *block, shownName)) return false;
    skipped_.Add(block->skipped);
    const Resolved resolved = Resolve(insert.colour, insert.trueColor, insert.layer, from);
    Inherited inherited;
    inherited.aci = resolved.aci;
    inherited.trueColor = resolved.trueColor;
    inherited.layer = resolved.layer;
    inherited.hidden = from.hidden || drawing_.LayerAt(resolved.layer).frozen;
    if (!Counted(1, 0)) return false;
    scene::Node& node = parent.AddChild(block->name).WithRenderable(!inherited.hidden);
    node.EditDetail().origin = OriginOf(resolved, insert.handle);
    Frame frame{block, 0, &node, inherited, &insert, &node, 0};
    if (CellCount(insert) == 1) {
        node.EditDetail().transform = InsertPlacement(insert).Then(InsertCell(insert, block->base, 0, 0));
        node.EditDetail().placesBlock = block->name;
    } else {
        node.EditDetail().transform = InsertPlacement(insert);
        frame.cell = -1;
        if (!NextCell(frame)) return false;
    }
    active_[block->index] = 1;
    stack.push_back(frame);
    return true;
}

// The next cell of a multiple insert, row by row: a node with the cell's transform.
bool SceneBuilder::NextCell(Frame& frame) {
    ++frame.cell;
    if (frame.cell >= CellCount(*frame.insert)) return false;
    const int columns = std::max(frame.insert->columns, 1);
    const auto row = static_cast<int>(frame.cell / columns);
    const auto column = static_cast<int>(frame.cell % columns);
    if (!Counted(1, 0)) return false;
    // The insert's node carries the block's name: the cells, which may be many, only their place.
    scene::Node& cell =
        frame.insertNode->AddChild("[" + std::to_string(row + 1) + ", " + std::to_string(column + 1) + "]");
    cell.WithRenderable(!frame.inherited.hidden);
    cell.EditDetail().transform = InsertCell(*frame.insert, frame.block->base, row, column);
    cell.EditDetail().placesBlock = frame.block->name;
    frame.parent = &cell;
    frame.next = 0;
    return true;
}

SceneBuilder::Cost SceneBuilder::CostOfEntity(const Entity& entity) {
    if (!IsSurface(entity)) return {0, 1};
    // A polyface makes a node for each colour of its faces.
    std::vector<int> colours = entity.faceColours;
    std::sort(colours.begin(), colours.end());
    const auto distinct = static_cast<std::uint64_t>(std::unique(colours.begin(), colours.end()) - colours.begin());
    return {std::max<std::uint64_t>(distinct, 1), 1};
}

SceneBuilder::Cost SceneBuilder::CostOfInsert(const Entity& insert, const Cost& ofBlock) const {
    const auto cells = static_cast<std::uint64_t>(CellCount(insert));
    // The insert's node, a node for each cell of a multiple insert, and the block in each.
    const std::uint64_t own = 1 + (cells > 1 ? cells : 0);
    return {Sum(own, Product(cells, ofBlock.nodes)), Product(cells, ofBlock.placed)};
}

SceneBuilder::Cost SceneBuilder::CostOfBlock(const Block& root) {
    blockCosts_.resize(drawing_.BlockCount());
    weighing_.resize(drawing_.BlockCount(), 0);
    if (blockCosts_[root.index]) return *blockCosts_[root.index];
    struct Weighing {
        const Block* block;
        std::size_t next;
        Cost sum;
    };
    const auto add = [](Cost& sum, const Cost& more) {
        sum.nodes = Sum(sum.nodes, more.nodes);
        sum.placed = Sum(sum.placed, more.placed);
    };
    // The insert entity itself is placed too.
    const auto nested = [this](const Entity& insert, const Cost& ofBlock) {
        const Cost cost = CostOfInsert(insert, ofBlock);
        return Cost{cost.nodes, Sum(cost.placed, 1)};
    };
    // Nested blocks with a stack of its own, as deep as the drawing nests them.
    std::vector<Weighing> stack{{&root, 0, {}}};
    weighing_[root.index] = 1;
    while (!stack.empty()) {
        Weighing& top = stack.back();
        if (top.next == top.block->entities.size()) {
            const Cost cost = top.sum;
            blockCosts_[top.block->index] = cost;
            weighing_[top.block->index] = 0;
            stack.pop_back();
            if (!stack.empty()) add(stack.back().sum, nested(stack.back().block->entities[stack.back().next - 1], cost));
            continue;
        }
        const Entity& entity = top.block->entities[top.next++];
        if (entity.kind != EntityKind::Insert) {
            add(top.sum, CostOfEntity(entity));
            continue;
        }
        const Block* inner = drawing_.FindBlock(entity.block);
        if (inner == nullptr || inner->externalReference || weighing_[inner->index] != 0) {
            add(top.sum, {1, 1});
        } else if (blockCosts_[inner->index]) {
            add(top.sum, nested(entity, *blockCosts_[inner->index]));
        } else {
            weighing_[inner->index] = 1;
            stack.push_back({inner, 0, {}});
        }
    }
    return *blockCosts_[root.index];
}

bool SceneBuilder::Weigh(const Entity& insert, const Block& block, const std::string& shownName) {
    std::string what = NodeName(insert) + " of block " + shownName;
    const std::int64_t cells = CellCount(insert);
    if (cells > 1) {
        what += " (" + Many(std::max(insert.rows, 1), "row") + " by " + Many(std::max(insert.columns, 1), "column") + ")";
    }
    const Cost cost = CostOfInsert(insert, CostOfBlock(block));
    if (Sum(nodes_, cost.nodes) > options_.maxNodes)
        return Fail(ErrorKind::Limit, insert.place, what + " would make " + std::to_string(cost.nodes) +
                                                        " nodes, more than the " + std::to_string(options_.maxNodes) +
                                                        " a drawing may make");
    if (Sum(placed_, cost.placed) > options_.maxPlacedEntities)
        return Fail(ErrorKind::Limit, insert.place, what + " would place " + std::to_string(cost.placed) +
                                                        " entities, more than the " +
                                                        std::to_string(options_.maxPlacedEntities) +
                                                        " a drawing may place through its inserts");
    // The transforms are linear in the row and the column: the corners of the grid are
    // their extremes.
    const scene::Transform placement = InsertPlacement(insert);
    const int lastRow = std::max(insert.rows, 1) - 1;
    const int lastColumn = std::max(insert.columns, 1) - 1;
    std::vector<scene::Transform> transforms;
    if (cells == 1) {
        transforms.push_back(placement.Then(InsertCell(insert, block.base, 0, 0)));
    } else {
        transforms.push_back(placement);
        for (const int row : {0, lastRow}) {
            for (const int column : {0, lastColumn}) transforms.push_back(InsertCell(insert, block.base, row, column));
        }
    }
    for (const scene::Transform& transform : transforms) {
        if (const std::optional<double> far = BeyondFloats(transform))
            return Fail(ErrorKind::Content, insert.place, what + ": its transform holds " + Shortest(*far) +
                                                              ", beyond the range of 32-bit floats");
    }
    return true;
}

bool SceneBuilder::Expand(scene::Node& parent, const Entity& insert, const Inherited& from) {
    // Every expansion leaves it all clear again.
    if (active_.size() != drawing_.BlockCount()) active_.assign(drawing_.BlockCount(), 0);
    std::vector<Frame> stack;
    if (!Enter(stack, parent, insert, from)) return false;
    while (!stack.empty()) {
        Frame& top = stack.back();
        if (top.next == top.block->entities.size()) {
            if (NextCell(top)) continue;
            if (error_) return false;
            active_[top.block->index] = 0;
            stack.pop_back();
            continue;
        }
        const std::size_t index = top.next++;
        const Entity& entity = top.block->entities[index];
        if (++placed_ > options_.maxPlacedEntities)
            return Fail(ErrorKind::Limit, entity.place, "the drawing places more than " +
                                                            std::to_string(options_.maxPlacedEntities) +
                                                            " entities through its inserts");
        scene::Node& into = *top.parent;
        const Inherited inherited = top.inherited;  // Enter may move the stack
        const bool added = entity.kind == EntityKind::Insert ? Enter(stack, into, entity, inherited)
                                                             : AddSurface(&into, entity, inherited,
                                                                          &SurfaceOf(*top.block, index));
        if (!added) return false;
    }
    return true;
}

}  // namespace dxf
