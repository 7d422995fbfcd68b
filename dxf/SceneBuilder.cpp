#include "dxf/SceneBuilder.h"

#include <algorithm>
#include <cstdlib>

#include "aci/AciFilter.h"
#include "dxf/InsertTransform.h"
#include "dxf/Surfaces.h"

namespace dxf {
namespace {

std::int64_t CellCount(const Entity& insert) {
    return std::int64_t{std::max(insert.rows, 1)} * std::max(insert.columns, 1);
}

std::string NodeName(const Entity& entity) {
    std::string name = TypeName(entity.kind);
    if (!entity.handle.empty()) name += " " + entity.handle;
    return name;
}

}  // namespace

SceneBuilder::SceneBuilder(scene::Scene& scene, const Drawing& drawing, const ReadOptions& options,
                           SkippedCounts& skipped)
    : scene_(scene), drawing_(drawing), options_(options), skipped_(skipped) {
    AciFilter::EnsureDerived();
}

bool SceneBuilder::Fail(ErrorKind kind, Place place, std::string message) {
    error_.kind = kind;
    error_.place = place;
    error_.message = std::move(message);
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
    node.EditDetail().origin =
        scene::DrawingOrigin{resolved.aci, drawing_.LayerAt(resolved.layer).name, handle, resolved.trueColor};
    return &node;
}

bool SceneBuilder::AddSurface(scene::Node* parent, const Entity& entity, const Inherited& from) {
    scene::Mesh mesh;
    if (!BuildSurface(entity, mesh)) {
        skipped_.Add(Skip::CurvesWithoutThickness);
        return true;
    }
    if (mesh.Empty()) {
        skipped_.Add(Skip::EmptyGeometry);
        return true;
    }
    // A layer gets its node with its first node, not for what is skipped.
    if (parent == nullptr) parent = &LayerNode(entity.layer);
    const Resolved resolved = Resolve(entity.colour, entity.trueColor, entity.layer, from);
    // Polyface faces of their own colours: one node for each colour, in order of first use.
    std::vector<int> faceAci;
    for (const int colour : entity.faceColours) {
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
        AddMeshNode(*parent, NodeName(entity), single, entity.handle)->EditDetail().mesh = std::move(mesh);
        return true;
    }
    for (const int aci : colours) {
        std::vector<std::uint32_t> faces;
        for (std::uint32_t f = 0; f < faceAci.size(); ++f) {
            if (faceAci[f] == aci) faces.push_back(f);
        }
        scene::Mesh part = SubMesh(mesh, faces);
        if (!Counted(1, part.VertexCount())) return false;
        Resolved face = resolved;
        if (aci != resolved.aci) {
            face.aci = aci;
            face.trueColor.reset();
        }
        const std::string name = NodeName(entity) + " (ACI " + std::to_string(aci) + ")";
        AddMeshNode(*parent, name, face, entity.handle)->EditDetail().mesh = std::move(part);
    }
    return true;
}

bool SceneBuilder::Enter(std::vector<Frame>& stack, scene::Node& parent, const Entity& insert,
                         const Inherited& from) {
    const Block* block = drawing_.FindBlock(insert.block);
    const std::string shownName = "\"" + DecodeText(insert.block, drawing_.encoding) + "\"";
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
            if (inCycle && frame.block != block) chain += (chain.empty() ? " through \"" : "\", \"") + frame.block->name;
        }
        if (!chain.empty()) chain += "\"";
        return Fail(ErrorKind::Content, insert.place, "block \"" + block->name + "\" inserts itself" + chain);
    }
    skipped_.Add(block->skipped);
    const Resolved resolved = Resolve(insert.colour, insert.trueColor, insert.layer, from);
    Inherited inherited;
    inherited.aci = resolved.aci;
    inherited.trueColor = resolved.trueColor;
    inherited.layer = resolved.layer;
    inherited.hidden = from.hidden || drawing_.LayerAt(resolved.layer).frozen;
    if (!Counted(1, 0)) return false;
    scene::Node& node = parent.AddChild(block->name).WithRenderable(!inherited.hidden);
    node.EditDetail().origin =
        scene::DrawingOrigin{resolved.aci, drawing_.LayerAt(resolved.layer).name, insert.handle, resolved.trueColor};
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
    scene::Node& cell = frame.insertNode->AddChild(frame.block->name + " [" + std::to_string(row + 1) + ", " +
                                                   std::to_string(column + 1) + "]");
    cell.WithRenderable(!frame.inherited.hidden);
    cell.EditDetail().transform = InsertCell(*frame.insert, frame.block->base, row, column);
    cell.EditDetail().placesBlock = frame.block->name;
    frame.parent = &cell;
    frame.next = 0;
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
        const Entity& entity = top.block->entities[top.next++];
        if (++placed_ > options_.maxPlacedEntities)
            return Fail(ErrorKind::Limit, entity.place, "the drawing places more than " +
                                                            std::to_string(options_.maxPlacedEntities) +
                                                            " entities through its inserts");
        scene::Node& into = *top.parent;
        const Inherited inherited = top.inherited;  // Enter may move the stack
        const bool added = entity.kind == EntityKind::Insert ? Enter(stack, into, entity, inherited)
                                                             : AddSurface(&into, entity, inherited);
        if (!added) return false;
    }
    return true;
}

}  // namespace dxf
