// Which nodes, meshes and geometry a file of the scene holds: a node per scene node, or
// the scene's faces merged by layer or by material, with the blocks a drawing places
// kept once and referred to from every node that places them.
#include <cmath>
#include <cstring>
#include <deque>
#include <limits>
#include <memory>
#include <unordered_map>

#include "gltf/Document.h"
#include "gltf/NodeLayout.h"
#include "scene/Placements.h"
#include "text/Utf8.h"

namespace gltf {
namespace {

using scene::Transform;

const char* const kNotUtf8 = "not valid UTF-8 text";
constexpr std::size_t kNone = static_cast<std::size_t>(-1);

std::string CheckFaces(const scene::Mesh& mesh) {
    std::size_t total = 0;
    for (std::uint32_t size : mesh.faceSizes) total += size;
    if (total != mesh.faceIndices.size()) {
        return "the face sizes add up to " + std::to_string(total) + " vertex indices, the mesh has " +
               std::to_string(mesh.faceIndices.size());
    }
    const std::size_t vertices = mesh.VertexCount();
    for (std::uint32_t index : mesh.faceIndices) {
        if (index >= vertices) {
            return "face vertex index " + std::to_string(index) + " past the mesh's " + std::to_string(vertices) +
                   " vertices";
        }
    }
    return {};
}

template <typename Value>
void AppendBytes(std::string& key, const Value& value) {
    key.append(reinterpret_cast<const char*>(&value), sizeof value);
}

std::uint64_t HashBytes(const void* data, std::size_t size, std::uint64_t hash) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    std::size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        std::uint64_t word;
        std::memcpy(&word, bytes + i, 8);
        hash = (hash ^ word) * 0x100000001B3u;
        hash ^= hash >> 31;
    }
    for (; i < size; ++i) hash = (hash ^ bytes[i]) * 0x100000001B3u;
    return hash;
}

// Meshes of equal content get one number, whichever node holds them.
class MeshIds {
public:
    std::size_t IdOf(const scene::Mesh& mesh) {
        // A definition's mesh comes again at every placement: known by its address then.
        const auto seen = byAddress_.find(&mesh);
        if (seen != byAddress_.end()) return seen->second;
        const std::size_t id = IdOfContent(mesh);
        byAddress_.emplace(&mesh, id);
        return id;
    }

private:
    std::size_t IdOfContent(const scene::Mesh& mesh) {
        std::uint64_t hash = 0xCBF29CE484222325u;
        hash = HashBytes(mesh.positions.data(), mesh.positions.size() * sizeof(double), hash);
        hash = HashBytes(mesh.faceIndices.data(), mesh.faceIndices.size() * sizeof(std::uint32_t), hash);
        hash = HashBytes(mesh.faceSizes.data(), mesh.faceSizes.size() * sizeof(std::uint32_t), hash);
        auto& known = byHash_[hash];
        for (const auto& [other, id] : known) {
            if (other->positions == mesh.positions && other->faceIndices == mesh.faceIndices &&
                other->faceSizes == mesh.faceSizes) {
                return id;
            }
        }
        known.emplace_back(&mesh, next_);
        return next_++;
    }

    std::unordered_map<const scene::Mesh*, std::size_t> byAddress_;
    std::unordered_map<std::uint64_t, std::vector<std::pair<const scene::Mesh*, std::size_t>>> byHash_;
    std::size_t next_ = 0;
};

bool IsZero(const Point& p) { return p[0] == 0 && p[1] == 0 && p[2] == 0; }

// The node's transform followed by a move to where its mesh has its origin; or, for a
// child of a node so moved, preceded by the move back.
scene::Boxed<Transform> MovedBy(const scene::Boxed<Transform>& matrix, const Point& offset, bool back = false) {
    if (IsZero(offset)) return matrix;
    const double sign = back ? -1 : 1;
    const Transform move = Transform::Translation(sign * offset[0], sign * offset[1], sign * offset[2]);
    if (!matrix) return move;
    return back ? move.Then(*matrix) : matrix->Then(move);
}

bool FitsFloats(const Transform& t) {
    for (double v : t.m) {
        if (!(std::fabs(v) <= std::numeric_limits<float>::max())) return false;
    }
    return true;
}

// What a merged mesh's faces are split by: a primitive for each.
struct PrimitiveKey {
    std::size_t material;
    std::optional<int> aci;
    const std::string* layer;

    bool operator==(const PrimitiveKey& other) const {
        return material == other.material && aci == other.aci &&
               (layer == other.layer || (layer && other.layer && *layer == *other.layer));
    }
};

// A node as a walk of the layout meets it.
struct At {
    const scene::Node* node;
    const Transform* meshPlace = nullptr;  // LaidNode::meshPlace
    const Transform* drawing = nullptr;    // LaidNode::drawing
    bool renders = false;
};

// A definition that nodes place, with its faces as one mesh made once for every placement
// that may share it (none when it has no faces, or when they are textured where each is
// placed).
struct Definition {
    const scene::Node* node;
    bool prepared = false;
    bool shareable = false;
    std::optional<std::size_t> mesh;
    bool hasPlacements = false;  // some node below it places another
};

// A walk's value for each node: the container its faces go into and its transform into
// that container's node; the walk's first node marks its own.
constexpr std::uint64_t kFirst = std::uint64_t{1} << 63;
std::uint64_t Packed(std::size_t container, std::size_t transform, bool first = false) {
    return (std::uint64_t{container} << 32) | transform | (first ? kFirst : 0);
}
std::size_t ContainerOf(std::uint64_t value) { return static_cast<std::size_t>((value & ~kFirst) >> 32); }
std::size_t TransformOf(std::uint64_t value) { return static_cast<std::size_t>(value & 0xFFFFFFFFu); }

class DocumentBuilder {
public:
    DocumentBuilder(const scene::Scene& scene, const WriteOptions& options, Document& document)
        : scene_(scene), placed_(scene::PlacedNodes(scene)), textured_(AnyTexture(scene.Library())),
          options_(options), document_(document) {
        document_.materials.emplace(scene.Library());
        drawings_.push_back(nullptr);
        places_.push_back(nullptr);
    }

    files::FileError Build() {
        const bool built = options_.merge == Merge::None ? BuildEach() : BuildMerged();
        if (built) FinishTransforms();
        if (built && !error_) ReadImages();
        return error_;
    }

private:
    // A face-bearing node gathered into a container (by its index in the scene), and its
    // transform into the container's node (in places_). Small: a merged layer holds one
    // per entity.
    struct Surface {
        std::uint32_t node;
        std::uint32_t place;
    };
    // A node that merges the faces of many, and the nodes inside it that keep their own.
    struct Container {
        std::size_t node;  // in the document; kNone for a definition's mesh made once
        bool instance;
        std::deque<Surface> surfaces;  // in blocks: no copy and no spare room as it grows
        // Per surface, where it is in the drawing (in drawings_): kept when some material
        // has a texture, whose coordinates come from there.
        std::deque<std::uint32_t> drawings;
        std::vector<std::size_t> placed;  // document nodes below it
        const scene::Node* definition = nullptr;  // whose name its mesh takes
        std::optional<std::size_t> sharedMesh;    // the definition's mesh, shown too
        Box box = {};  // of the surfaces, as placed (none for a block's)
    };
    Container MakeContainer(std::size_t node, bool instance, const scene::Node* definition) {
        Container container;
        container.node = node;
        container.instance = instance;
        container.definition = definition;
        return container;
    }

    bool Fail(files::FileErrorKind kind, std::string place, std::string what) {
        error_.kind = kind;
        error_.place = std::move(place);
        error_.detail = std::move(what);
        return false;
    }
    bool FailAt(const scene::Node& node, const std::string& key, files::FileErrorKind kind, std::string what) {
        return Fail(kind, PlaceOf(scene_, node) + "." + key, std::move(what));
    }
    bool NotUtf8(const scene::Node& node, const std::string& key) {
        return FailAt(node, key, files::FileErrorKind::Encoding, kNotUtf8);
    }

    // The node's mesh when the file shows it; a broken one fails.
    bool ShownMesh(const At& at, const scene::Mesh*& shown) {
        shown = nullptr;
        const scene::Node& source = *at.node;
        const scene::NodeDetail* detail = source.Detail();
        if (!at.renders || !source.HasObject() || source.ObjectClass() != GEOMOBJECT_CLASS_ID || !detail ||
            !detail->mesh || detail->mesh->Empty()) {
            return true;
        }
        const std::string problem = CheckFaces(*detail->mesh);
        if (!problem.empty()) return FailAt(source, "mesh", files::FileErrorKind::Content, problem);
        shown = &*detail->mesh;
        return true;
    }

    bool MaterialOf(const scene::Node& node, std::size_t& material) {
        MaterialTable& materials = *document_.materials;
        const std::size_t known = materials.Size();
        material = materials.For(node);
        if (materials.Size() == known || text::IsUtf8(materials.NameAt(material))) return true;
        const auto inLibrary = materials.LibraryPosition(material);
        if (!inLibrary) return NotUtf8(node, "material");
        return Fail(files::FileErrorKind::Encoding, "materials[" + std::to_string(*inLibrary) + "]", kNotUtf8);
    }

    bool CheckName(const scene::Node& node) { return text::IsUtf8(node.Name()) || NotUtf8(node, "name"); }

    bool CheckOrigin(const scene::Node& node, bool withHandle) {
        const scene::NodeDetail* detail = node.Detail();
        if (!detail || !detail->origin) return true;
        if (!text::IsUtf8(detail->origin->Layer())) return NotUtf8(node, "layer");
        return !withHandle || text::IsUtf8(detail->origin->Handle()) || NotUtf8(node, "handle");
    }

    static const scene::Node* PlacedBy(const scene::Node& node) {
        return node.Detail() ? node.Detail()->placesBlock : nullptr;
    }

    // drawing: where the piece's points are in the drawing; none: where they stand.
    const UvMapping* UvOf(const Transform* drawing, std::size_t material) {
        const std::optional<TileSize> tile = document_.materials->TileOf(material);
        if (!tile) return nullptr;
        return &uvs_.emplace_back(UvMapping{drawing, options_.metresPerUnit, *tile});
    }

    static bool AnyTextured(const std::vector<Piece>& pieces) {
        for (const Piece& piece : pieces) {
            if (piece.uv) return true;
        }
        return false;
    }

    // A texture's image that went missing or changed since the scene was read fails here.
    void ReadImages() {
        for (const std::string& file : document_.materials->ImageFiles()) {
            ImageFile image = ReadImageFile(file);
            if (!image) {
                Fail(files::FileErrorKind::Read, file, image.error);
                return;
            }
            document_.images.push_back(std::move(image));
        }
    }

    Shading ShadingAt(const Point& origin) const { return {origin, options_.metresPerUnit, options_.smoothDegrees}; }

    // The vertices of the pieces; none when no face of them can be written. Vertices that
    // may repeat are made once for every equal set of pieces, whatever their materials.
    // Textured vertices are not shared: their coordinates come from where each is placed.
    std::optional<std::size_t> VerticesOf(const PieceList& pieces, const Point& origin, bool mayRepeat) {
        mayRepeat = mayRepeat && !pieces.textured;
        std::string key;
        if (mayRepeat) {
            AppendBytes(key, origin);
            for (std::size_t i = 0; i < pieces.count; ++i) {
                const Piece piece = pieces.at(i);
                AppendBytes(key, meshIds_.IdOf(*piece.mesh));
                if (piece.place) AppendBytes(key, piece.place->m);
                key += piece.place ? 'p' : '.';
            }
            const auto found = verticesByKey_.find(key);
            if (found != verticesByKey_.end()) return found->second;
        }
        VertexSet set = document_.buffer.Add(pieces, ShadingAt(origin));
        std::optional<std::size_t> vertices;
        if (set.vertexCount > 0) {
            vertices = document_.vertexSets.size();
            document_.vertexSets.push_back(std::move(set));
        }
        if (mayRepeat) verticesByKey_.emplace(std::move(key), vertices);
        return vertices;
    }

    // The triangles of some pieces of a vertex set; none when they have none.
    std::optional<std::size_t> IndicesOf(std::size_t vertices, const std::vector<std::uint32_t>& pieces,
                                         bool mayRepeat) {
        std::string key;
        if (mayRepeat) {
            AppendBytes(key, vertices);
            for (std::uint32_t piece : pieces) AppendBytes(key, std::size_t{piece});
            const auto found = indicesByKey_.find(key);
            if (found != indicesByKey_.end()) return found->second;
        }
        const IndexSpan span = document_.buffer.Gather(document_.vertexSets[vertices], pieces);
        std::optional<std::size_t> indices;
        if (span.count > 0) {
            indices = document_.indexSpans.size();
            document_.indexSpans.push_back(span);
        }
        if (mayRepeat) indicesByKey_.emplace(std::move(key), indices);
        return indices;
    }

    std::size_t MeshOf(DocumentMesh mesh, bool mayRepeat) {
        std::string key;
        if (mayRepeat) {
            key = mesh.name;
            key += '\0';
            for (const DocumentPrimitive& primitive : mesh.primitives) {
                AppendBytes(key, primitive.vertices);
                AppendBytes(key, primitive.indices);
                AppendBytes(key, primitive.material);
                AppendBytes(key, primitive.aci.value_or(0));
                if (primitive.layer) key += *primitive.layer;
                key += '\0';
            }
            const auto found = meshByKey_.find(key);
            if (found != meshByKey_.end()) return found->second;
        }
        document_.meshes.push_back(std::move(mesh));
        if (mayRepeat) meshByKey_.emplace(std::move(key), document_.meshes.size() - 1);
        return document_.meshes.size() - 1;
    }


    // A document node for each scene node the layout keeps, placements expanded: the
    // nodes of a definition under each node that places it, sharing their meshes.
    bool BuildEach() {
        const NodeLayout layout = LayOut(scene_, placed_, true, textured_);
        const std::size_t count = layout.nodes.size();
        document_.nodes.resize(count);
        std::vector<bool> inBlock(count, false);
        // The centre of the parent's mesh, which its node's origin moved to.
        std::vector<Point> parentCentre(count, Point{0, 0, 0});
        for (std::size_t n = 0; n < count; ++n) {
            const NodeLayout::Written& written = layout.nodes[n];
            const scene::Node& source = *written.node;
            const At at{&source, written.meshPlace, written.drawing, written.renders};
            DocumentNode& node = document_.nodes[n];
            node.source = &source;
            node.withOrigin = true;
            node.matrix = MovedBy(written.matrix, parentCentre[n], true);
            node.children = written.children;
            for (std::size_t child : written.children) inBlock[child] = inBlock[n] || PlacedBy(source);
            if (!CheckName(source)) return false;
            const scene::Mesh* shown = nullptr;
            if (!ShownMesh(at, shown)) return false;
            if (shown) {
                std::size_t material = 0;
                if (!MaterialOf(source, material)) return false;
                const std::vector<Piece> pieces{{shown, written.meshPlace, UvOf(written.drawing, material)}};
                const Point centre = BoxCentre(pieces);
                const std::optional<std::size_t> vertices = VerticesOf(ListOf(pieces), centre, inBlock[n]);
                const std::optional<std::size_t> indices =
                    vertices ? IndicesOf(*vertices, {0}, inBlock[n]) : std::nullopt;
                if (indices) {
                    node.mesh = MeshOf({std::string(source.Name()), {{*vertices, *indices, material, std::nullopt, nullptr}}},
                                       inBlock[n]);
                    node.matrix = MovedBy(node.matrix, centre);
                    for (std::size_t child : written.children) parentCentre[child] = centre;
                }
            }
            if (!node.mesh && source.AssignedMtl()) {
                node.unshownMaterial = source.AssignedMtl()->GetName();
                if (!text::IsUtf8(node.unshownMaterial)) return NotUtf8(source, "material");
            }
            if (!CheckOrigin(source, true)) return false;
        }
        return true;
    }

    static PieceList ListOf(const std::vector<Piece>& pieces) {
        return {pieces.size(), AnyTextured(pieces), [&pieces](std::size_t i) { return pieces[i]; }};
    }

    std::size_t AddTransform(std::size_t base, const Transform* local) {
        if (!local) return base;
        transforms_.push_back(base == 0 ? *local : transforms_[base].Then(*local));
        return transforms_.size() - 1;
    }

    std::size_t AddNode(DocumentNode node) {
        document_.nodes.push_back(std::move(node));
        return document_.nodes.size() - 1;
    }

    // A definition's record, made at its first placement.
    Definition& DefinitionOf(const scene::Node& definition) {
        std::unique_ptr<Definition>& known = definitions_[&definition];
        if (!known) {
            known = std::make_unique<Definition>();
            known->node = &definition;
            Definition& made = *known;
            const LayoutVisitor look = [&made](const LaidNode& laid, std::uint64_t parent, std::uint64_t& value) {
                made.hasPlacements = made.hasPlacements || (parent != 0 && PlacedBy(*laid.node));
                value = 1;
                return true;
            };
            WalkLayout(LayoutOf(definition), 0, look);
        }
        return *known;
    }

    // The layout of the scene (no definition) or of a definition, walked as the merged
    // modes walk it: placements are not expanded.
    LayoutWalk LayoutOf(const scene::Node* definition) {
        return {&scene_, &placed_, &kept_, definition ? definition : &scene_.Root(), definition == nullptr, false,
                textured_, &laidTransforms_};
    }
    LayoutWalk LayoutOf(const scene::Node& definition) { return LayoutOf(&definition); }

    // Nodes that place a definition: about as many document nodes as the merged modes make.
    std::size_t PlacingNodes() const {
        std::size_t count = 0;
        for (std::size_t i = 0; i < scene_.NodeCount(); ++i) count += PlacedBy(scene_.NodeAt(i)) ? 1 : 0;
        return count;
    }

    // One node for each layer or material, and one for each placement of a definition,
    // with the faces of the nodes below merged into them. A definition's faces are merged
    // once and that mesh is shared by every placement the file can state as a node's
    // transform; other placements have its faces merged into their container.
    bool BuildMerged() {
        kept_ = KeptNodes(scene_, placed_, false);
        transforms_.assign(1, Transform{});
        document_.nodes.reserve(1 + scene_.Root().Children().size() + PlacingNodes());
        DocumentNode root;
        root.source = &scene_.Root();
        AddNode(std::move(root));
        containers_.push_back(MakeContainer(0, false, nullptr));
        Walk(nullptr, 0, 0, 0, true, true);
        if (!Drain()) return false;
        const bool byLayer = options_.merge == Merge::Layer;
        for (std::size_t c = 0; c < containers_.size(); ++c) {
            if (c == 0 && !byLayer) {
                if (!SplitByMaterial()) return false;
            } else if (!Merge(containers_[c], c > 0 && !containers_[c].instance)) {
                return false;
            }
            // Written: its faces are in the buffer now.
            containers_[c].surfaces = {};
            containers_[c].drawings = {};
        }
        return true;
    }

    // The nodes of a layout into a container: faces when surfaces, a node for each
    // placement that can be one when instances. definition: whose layout, none for the
    // scene's; base: the layout's first node's transform into the container's node;
    // drawing: its place in the drawing. Walked in turn from a queue, not within the walk
    // that placed it: placements nest as deep as a drawing nests its blocks.
    struct WalkTask {
        Definition* definition;
        std::size_t container;
        std::size_t base;
        std::size_t drawing;
        bool surfaces;
        bool instances;
    };
    void Walk(Definition* definition, std::size_t container, std::size_t base, std::size_t drawing, bool surfaces,
              bool instances) {
        walks_.push_back({definition, container, base, drawing, surfaces, instances});
    }

    bool Drain() {
        while (!walks_.empty()) {
            const WalkTask task = walks_.front();
            walks_.pop_front();
            if (!WalkNow(task)) return false;
        }
        return true;
    }

    bool WalkNow(const WalkTask& task) {
        const bool isMain = task.definition == nullptr;
        const bool byLayer = options_.merge == Merge::Layer;
        bool first = true;
        const LayoutVisitor visit = [&](const LaidNode& laid, std::uint64_t parentValue, std::uint64_t& value) {
            const At at{laid.node, laid.meshPlace, laid.drawing, laid.renders};
            const scene::Node& source = *laid.node;
            std::size_t container = ContainerOf(parentValue);
            std::size_t transform = TransformOf(parentValue);
            const bool top = first;
            first = false;
            if (top) {
                if (isMain && laid.matrix) document_.nodes[0].matrix = *laid.matrix;
            } else {
                const std::size_t parentTransform = transform;
                const scene::Node* definition = PlacedBy(source);
                // A placement's own transform is needed only for what it holds of its own.
                const bool holds = !definition || laid.hasChildren || source.HasObject();
                if (holds) transform = AddTransform(parentTransform, laid.matrix);
                if (definition) {
                    // The whole placement, also where the layout moved it into the node's meshes.
                    const Transform* local = laid.meshPlace ? laid.meshPlace : laid.matrix;
                    const Transform& above = transforms_[parentTransform];
                    const Transform whole = local ? (parentTransform == 0 ? *local : above.Then(*local)) : above;
                    if (!Place(at, DefinitionOf(*definition), container, whole, holds, task.drawing, task.surfaces,
                               task.instances, container, transform)) {
                        return false;
                    }
                } else if (isMain && byLayer && (parentValue & kFirst)) {
                    if (!CheckName(source)) return false;
                    DocumentNode node;
                    node.source = &source;
                    if (laid.matrix) node.matrix = *laid.matrix;
                    container = Open(std::move(node), container, false, nullptr);
                    transform = 0;
                }
            }
            value = Packed(container, transform, top);
            if (!task.surfaces) return true;
            const scene::Mesh* shown = nullptr;
            if (!ShownMesh(at, shown)) return false;
            if (shown) {
                const std::size_t drawing = textured_ ? AddDrawing(task.drawing, at.drawing) : 0;
                const Surface surface{static_cast<std::uint32_t>(source.Index()), PlaceIndexOf(at, transform)};
                AddSurface(containers_[container], surface, drawing);
            }
            return true;
        };
        return WalkLayout(LayoutOf(isMain ? nullptr : task.definition->node), Packed(task.container, task.base),
                          visit);
    }

    // A document node in container holder, with a container of its own.
    std::size_t Open(DocumentNode node, std::size_t holder, bool instance, const scene::Node* definition) {
        const std::size_t added = AddNode(std::move(node));
        Container& into = containers_[holder];
        if (into.node != kNone) document_.nodes[into.node].children.push_back(added);
        into.placed.push_back(added);
        containers_.push_back(MakeContainer(added, instance, definition));
        return containers_.size() - 1;
    }

    std::size_t AddDrawing(std::size_t base, const Transform* local) {
        if (!local) return base;
        const Transform* from = drawings_[base];
        drawings_.push_back(from ? &composed_.emplace_back(from->Then(*local)) : local);
        return drawings_.size() - 1;
    }

    // A node placing definition, at its transform placed into container: a node of its
    // own when the file can state that transform, its faces merged into the container
    // otherwise. Its own faces and children then go into intoContainer at intoTransform.
    // holds: the placing node has children or an object of its own.
    bool Place(const At& at, Definition& definition, std::size_t container, const Transform& placed, bool holds,
               std::size_t drawing, bool surfaces, bool instances, std::size_t& intoContainer,
               std::size_t& intoTransform) {
        const scene::Node& source = *at.node;
        // Where it is in the drawing matters to textures alone.
        const std::size_t where = textured_ ? AddDrawing(drawing, at.drawing) : 0;
        if (!IsTrs(placed)) {
            transforms_.push_back(placed);
            Walk(&definition, container, transforms_.size() - 1, where, surfaces, instances);
            return true;
        }
        // Placed as a node of its own: made in the walk that makes instances; its faces
        // are in no merged mesh of the container.
        if (!instances) return true;
        if (!CheckName(source) || !CheckOrigin(source, true)) return false;
        if (!Prepare(definition)) return false;
        DocumentNode node;
        node.source = &source;
        node.withOrigin = true;
        node.matrix = placed;
        if (definition.shareable && !definition.hasPlacements && !holds) {
            // The common case, a million times over: a node with the definition's mesh,
            // and nothing below it to gather.
            node.mesh = definition.mesh;
            const std::size_t added = AddNode(std::move(node));
            Container& into = containers_[container];
            if (into.node != kNone) document_.nodes[into.node].children.push_back(added);
            into.placed.push_back(added);
            return true;
        }
        intoContainer = Open(std::move(node), container, true, definition.node);
        intoTransform = 0;
        if (definition.shareable) {
            containers_[intoContainer].sharedMesh = definition.mesh;
            if (definition.hasPlacements) Walk(&definition, intoContainer, 0, where, false, true);
            return true;
        }
        Walk(&definition, intoContainer, 0, where, true, true);
        return true;
    }

    // A definition's faces merged once, when no texture's coordinates depend on where it
    // is placed.
    bool Prepare(Definition& definition) {
        if (definition.prepared) return true;
        definition.prepared = true;
        const std::size_t made = containers_.size();
        containers_.push_back(MakeContainer(kNone, true, definition.node));
        // Its own walks, done before the placement that asked goes on; they open no
        // container and ask for no other definition's mesh.
        std::deque<WalkTask> outer;
        outer.swap(walks_);
        Walk(&definition, made, 0, 0, true, false);
        const bool walked = Drain();
        walks_.swap(outer);
        if (!walked) return false;
        const Container mesh = std::move(containers_[made]);
        containers_.pop_back();
        for (const Surface& surface : mesh.surfaces) {
            std::size_t material = 0;
            if (!MaterialOf(NodeOf(surface), material)) return false;
            if (document_.materials->TileOf(material)) return true;
        }
        bool textured = false;
        Point centre{0, 0, 0};
        if (!MergeMesh(mesh, false, definition.mesh, centre, textured)) return false;
        definition.shareable = true;
        return true;
    }

    // The node's own shear after the move of the nodes it merges into, in places_.
    std::uint32_t PlaceIndexOf(const At& at, std::size_t transform) {
        const Transform* own = at.meshPlace;
        const Transform* place = nullptr;
        if (transform == 0) {
            place = own;
        } else {
            place = own ? &composed_.emplace_back(transforms_[transform].Then(*own)) : &transforms_[transform];
        }
        if (!place) return 0;
        if (place != places_.back()) places_.push_back(place);
        return static_cast<std::uint32_t>(places_.size() - 1);
    }

    // The box grows while the mesh is at hand: the one pass over its points before its
    // faces are written.
    void AddSurface(Container& container, const Surface& surface, std::size_t drawing) {
        container.surfaces.push_back(surface);
        if (textured_) container.drawings.push_back(static_cast<std::uint32_t>(drawing));
        if (!container.instance) container.box.Add(PieceOf(surface));
    }

    const scene::Node& NodeOf(const Surface& surface) const { return scene_.NodeAt(surface.node); }
    Piece PieceOf(const Surface& surface, const UvMapping* uv = nullptr) const {
        return {&*NodeOf(surface).Detail()->mesh, places_[surface.place], uv};
    }

    // The root's own faces, in the material mode: a node under the root for each material.
    bool SplitByMaterial() {
        std::vector<Container> groups;
        std::unordered_map<std::size_t, std::size_t> groupOf;
        const Container& root = containers_[0];
        for (std::size_t s = 0; s < root.surfaces.size(); ++s) {
            const Surface& surface = root.surfaces[s];
            std::size_t material = 0;
            if (!MaterialOf(NodeOf(surface), material)) return false;
            auto [found, added] = groupOf.emplace(material, groups.size());
            if (added) {
                DocumentNode node;
                node.name = document_.materials->NameAt(material);
                groups.push_back(MakeContainer(AddNode(std::move(node)), false, nullptr));
            }
            AddSurface(groups[found->second], surface, textured_ ? root.drawings[s] : 0);
        }
        containers_[0].surfaces = {};
        containers_[0].drawings = {};
        std::vector<std::size_t>& children = document_.nodes[0].children;
        std::vector<std::size_t> first;
        first.reserve(groups.size());
        for (const Container& group : groups) first.push_back(group.node);
        children.insert(children.begin(), first.begin(), first.end());
        for (Container& group : groups) {
            if (!Merge(group, true)) return false;
            group.surfaces = {};
            group.drawings = {};
        }
        return true;
    }

    // The container's faces as the mesh of its node, and the definition's shared mesh
    // beside them.
    bool Merge(const Container& container, bool centred) {
        std::optional<std::size_t> mesh;
        Point centre{0, 0, 0};
        bool textured = false;
        if (!MergeMesh(container, centred, mesh, centre, textured)) return false;
        DocumentNode& node = document_.nodes[container.node];
        node.mesh = mesh;
        if (container.sharedMesh) {
            if (!node.mesh) {
                node.mesh = container.sharedMesh;
            } else {
                // A placement with faces of its own shows the definition's beside them.
                DocumentNode shared;
                shared.name = container.definition->Name();
                shared.mesh = container.sharedMesh;
                shared.matrix = MovedBy(scene::Boxed<Transform>{}, centre, true);
                const std::size_t at = AddNode(std::move(shared));
                document_.nodes[container.node].children.push_back(at);
            }
        }
        DocumentNode& moved = document_.nodes[container.node];
        moved.matrix = MovedBy(moved.matrix, centre);
        for (std::size_t placed : container.placed) {
            document_.nodes[placed].matrix = MovedBy(document_.nodes[placed].matrix, centre, true);
        }
        return true;
    }

    // The faces of the container's surfaces as one mesh over one vertex set, a primitive
    // for each material and origin; near its box's centre when centred. A placement's or
    // a definition's keeps the origin of the insert.
    bool MergeMesh(const Container& container, bool centred, std::optional<std::size_t>& mesh, Point& centre,
                   bool& textured) {
        const std::deque<Surface>& surfaces = container.surfaces;
        std::vector<PrimitiveKey> keys;
        std::vector<std::uint32_t> keyOf(surfaces.size());
        std::vector<std::uint32_t> members;  // per key, the count of its surfaces
        // Each surface's piece, taken while its node is at hand: the pieces are then read
        // in one array, not through their nodes in the primitives' order.
        std::vector<Piece> pieces;
        pieces.reserve(surfaces.size());
        for (std::size_t s = 0; s < surfaces.size(); ++s) {
            const scene::Node& node = NodeOf(surfaces[s]);
            PrimitiveKey key{0, std::nullopt, nullptr};
            if (!MaterialOf(node, key.material)) return false;
            const scene::NodeDetail* detail = node.Detail();
            if (detail->origin) {
                if (!CheckOrigin(node, false)) return false;
                key.aci = detail->origin->aci;
                key.layer = &detail->origin->Layer();
            }
            keyOf[s] = KeyIndex(keys, key);
            if (keyOf[s] == members.size()) members.push_back(0);
            ++members[keyOf[s]];
            pieces.push_back({&*detail->mesh, places_[surfaces[s].place], nullptr});
        }
        // The surfaces of each key, in order, one key after another.
        std::vector<std::uint32_t> starts(keys.size() + 1, 0);
        for (std::size_t k = 0; k < keys.size(); ++k) starts[k + 1] = starts[k] + members[k];
        std::vector<std::uint32_t> byKey(surfaces.size());
        {
            std::vector<std::uint32_t> next(starts.begin(), starts.end() - 1);
            for (std::size_t s = 0; s < surfaces.size(); ++s) byKey[next[keyOf[s]]++] = static_cast<std::uint32_t>(s);
        }
        std::vector<std::uint32_t>().swap(keyOf);
        // A block's vertices stay in its own order, the same whatever materials an insert
        // gives it; a mesh of its own has its primitives' faces one after another.
        const bool shared = container.instance;
        if (!shared) {
            std::vector<Piece> ordered(pieces.size());
            for (std::size_t i = 0; i < pieces.size(); ++i) ordered[i] = pieces[byKey[i]];
            pieces.swap(ordered);
        }
        const auto pieceAt = [&](std::uint32_t i) -> Piece& { return pieces[shared ? byKey[i] : i]; };
        bool anyTextured = false;
        for (std::size_t k = 0; k < keys.size(); ++k) {
            if (!document_.materials->TileOf(keys[k].material)) continue;
            for (std::uint32_t i = starts[k]; i < starts[k + 1]; ++i) {
                pieceAt(i).uv = UvOf(drawings_[container.drawings[byKey[i]]], keys[k].material);
                anyTextured = anyTextured || pieceAt(i).uv;
            }
        }
        const PieceList list{pieces.size(), anyTextured, [&pieces](std::size_t i) { return pieces[i]; }};
        textured = anyTextured;
        centre = centred ? container.box.Centre() : Point{0, 0, 0};
        DocumentMesh made;
        made.name = container.definition ? container.definition->Name() : std::string();
        const std::optional<std::size_t> vertices = VerticesOf(list, centre, shared);
        std::vector<Piece>().swap(pieces);
        std::vector<std::uint32_t> piecesOfKey;
        for (std::size_t k = 0; vertices && k < keys.size(); ++k) {
            piecesOfKey.clear();
            for (std::uint32_t i = starts[k]; i < starts[k + 1]; ++i) piecesOfKey.push_back(shared ? byKey[i] : i);
            const std::optional<std::size_t> indices = IndicesOf(*vertices, piecesOfKey, shared);
            if (indices) made.primitives.push_back({*vertices, *indices, keys[k].material, keys[k].aci, keys[k].layer});
        }
        // Only a set that may be met again is gathered from again.
        if (vertices && !shared) std::vector<IndexSpan>().swap(document_.vertexSets[*vertices].pieces);
        if (made.primitives.empty()) return true;
        if (!shared) {
            DocumentNode& node = document_.nodes[container.node];
            ShareOrigins(node, made);
        }
        mesh = MeshOf(std::move(made), shared);
        return true;
    }

    // The key's place among keys, added when new. Faces of one key tend to come together,
    // and the last key found is tried first; the same material, number and layer text
    // is found by its address before any text is compared.
    std::uint32_t KeyIndex(std::vector<PrimitiveKey>& keys, const PrimitiveKey& key) {
        if (lastKey_ < keys.size() && SameKey(keys[lastKey_], key)) return lastKey_;
        const KeyAddress address{key.material, key.aci.value_or(0) + (key.aci ? 1 : 0), key.layer};
        if (keys.empty()) keyByAddress_.clear();
        const auto found = keyByAddress_.find(address);
        if (found != keyByAddress_.end()) return lastKey_ = found->second;
        std::uint32_t k = 0;
        while (k < keys.size() && !(keys[k] == key)) ++k;
        if (k == keys.size()) keys.push_back(key);
        keyByAddress_.emplace(address, k);
        return lastKey_ = k;
    }
    static bool SameKey(const PrimitiveKey& a, const PrimitiveKey& b) {
        return a.material == b.material && a.aci == b.aci && a.layer == b.layer;
    }

    // What all primitives of a merged node share goes to the node.
    static void ShareOrigins(DocumentNode& node, DocumentMesh& mesh) {
        std::vector<DocumentPrimitive>& primitives = mesh.primitives;
        bool sameAci = true, sameLayer = true;
        for (const DocumentPrimitive& p : primitives) {
            sameAci = sameAci && p.aci == primitives[0].aci;
            sameLayer = sameLayer && (p.layer == primitives[0].layer ||
                                      (p.layer && primitives[0].layer && *p.layer == *primitives[0].layer));
        }
        if (sameAci) node.aci = primitives[0].aci;
        if (sameLayer) node.layer = primitives[0].layer;
        for (DocumentPrimitive& p : primitives) {
            if (sameAci) p.aci.reset();
            if (sameLayer) p.layer = nullptr;
        }
    }

    // Every transform in the file's unit, and within the range of its numbers.
    void FinishTransforms() {
        const double scale = options_.metresPerUnit;
        for (std::size_t n = 0; n < document_.nodes.size(); ++n) {
            DocumentNode& node = document_.nodes[n];
            if (!node.matrix) continue;
            for (std::size_t k = 12; k < 15; ++k) node.matrix->m[k] *= scale;
            if (FitsFloats(*node.matrix)) continue;
            const std::string name = node.source ? std::string(node.source->Name()) : node.name;
            std::string what = "\"" + name + "\"";
            const scene::NodeDetail* detail = node.source ? node.source->Detail() : nullptr;
            if (detail && detail->origin && detail->origin->HasHandle()) {
                what += " (handle " + detail->origin->Handle() + ")";
            }
            what += " is placed beyond the range of the 32-bit floats a glTF file holds";
            const std::string place = node.source ? PlaceOf(scene_, *node.source) : "nodes[" + std::to_string(n) + "]";
            Fail(files::FileErrorKind::Content, place + ".transform", what);
            return;
        }
    }

    static bool AnyTexture(const scene::MaterialLibrary& library) {
        for (std::size_t i = 0; i < library.Size(); ++i) {
            if (library.At(i).Look().texture) return true;
        }
        return false;
    }

    // A material, an ACI number (one more, 0 for none) and a layer text by its address.
    struct KeyAddress {
        std::size_t material;
        int aci;
        const std::string* layer;
        bool operator==(const KeyAddress& other) const {
            return material == other.material && aci == other.aci && layer == other.layer;
        }
    };
    struct KeyAddressHash {
        std::size_t operator()(const KeyAddress& key) const {
            return std::hash<const void*>()(key.layer) ^ (key.material * 0x9E3779B97F4A7C15u) ^
                   (static_cast<std::size_t>(key.aci) << 20);
        }
    };

    const scene::Scene& scene_;
    std::vector<bool> placed_;  // scene::PlacedNodes
    const bool textured_;       // some material has a texture
    const WriteOptions& options_;
    Document& document_;
    std::vector<bool> kept_;                      // KeptNodes of the merged modes' walks
    std::deque<Transform> laidTransforms_;        // what their walks hand out
    std::unordered_map<const scene::Node*, std::unique_ptr<Definition>> definitions_;
    std::deque<Transform> transforms_;
    std::vector<const Transform*> places_;    // where surfaces are in their containers; the first: none
    std::vector<const Transform*> drawings_;  // where placements are in the drawing; the first: the identity
    std::deque<Transform> composed_;          // what drawings_, places_ and pieces point to, made here
    std::deque<UvMapping> uvs_;               // of the textured pieces
    std::vector<Container> containers_;
    std::deque<WalkTask> walks_;
    MeshIds meshIds_;
    std::unordered_map<std::string, std::optional<std::size_t>> verticesByKey_;
    std::unordered_map<std::string, std::optional<std::size_t>> indicesByKey_;
    std::unordered_map<std::string, std::size_t> meshByKey_;
    std::unordered_map<KeyAddress, std::uint32_t, KeyAddressHash> keyByAddress_;
    std::uint32_t lastKey_ = 0;
    files::FileError error_;
};

}  // namespace

files::FileError BuildDocument(const scene::Scene& scene, const WriteOptions& options, Document& document) {
    files::FileError error = DocumentBuilder(scene, options, document).Build();
    if (!error && document.buffer.Failure()) error = ScratchError(document.buffer.Failure());
    return error;
}

}  // namespace gltf
