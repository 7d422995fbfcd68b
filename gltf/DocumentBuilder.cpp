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

// A node layout with what the builder works out of it once.
struct Laid {
    NodeLayout layout;
    std::vector<std::size_t> parentOf;                 // per written node; kNone for the first
    std::vector<const Transform*> drawingOf;  // per visit, within the layout; none for the identity
    std::deque<Transform> drawings;           // what drawingOf points to
    // Of a definition: its faces as one mesh, made once for every placement that may
    // share it (none when it has no faces, or when they are textured where each is placed).
    bool prepared = false;
    bool shareable = false;
    std::optional<std::size_t> mesh;
    bool hasPlacements = false;

    const scene::Node& SourceOf(std::size_t n) const { return *layout.visits[layout.nodes[n].visit].node; }
};

// drawings: whether to work out where each node is in the drawing, which only textured
// materials ask.
Laid MakeLaid(NodeLayout layout, bool drawings) {
    Laid laid;
    laid.layout = std::move(layout);
    const NodeLayout& l = laid.layout;
    laid.parentOf.assign(l.nodes.size(), kNone);
    for (std::size_t n = 0; n < l.nodes.size(); ++n) {
        for (std::size_t child : l.nodes[n].children) laid.parentOf[child] = n;
        const scene::NodeDetail* detail = laid.SourceOf(n).Detail();
        laid.hasPlacements = laid.hasPlacements || (n > 0 && detail && detail->placesBlock);
    }
    // Where each visited node's mesh points are in the layout's first node's coordinates:
    // texture coordinates come from there, whatever the file makes of the node.
    if (!drawings) return laid;
    laid.drawingOf.resize(l.visits.size());
    for (std::size_t v = 0; v < l.visits.size(); ++v) {
        const NodeLayout::Visit& visit = l.visits[v];
        // A node without a transform of its own shares its parent's.
        const Transform* drawing = visit.parent != NodeLayout::kNoParent ? laid.drawingOf[visit.parent] : nullptr;
        const scene::NodeDetail* detail = visit.node->Detail();
        const bool own = visit.parent != NodeLayout::kNoParent || visit.node == l.sceneRoot;
        if (own && detail && detail->transform) {
            drawing = &laid.drawings.emplace_back(drawing ? drawing->Then(*detail->transform) : *detail->transform);
        }
        laid.drawingOf[v] = drawing;
    }
    return laid;
}

// A written node of a layout.
struct At {
    const Laid* laid;
    std::size_t n;
};

class DocumentBuilder {
public:
    DocumentBuilder(const scene::Scene& scene, const WriteOptions& options, Document& document)
        : scene_(scene), placed_(scene::PlacedNodes(scene)), textured_(AnyTexture(scene.Library())),
          options_(options), document_(document),
          main_(MakeLaid(LayOut(scene, placed_, options.merge == Merge::None), textured_)) {
        document_.materials.emplace(scene.Library());
        drawings_.push_back(nullptr);
    }

    files::FileError Build() {
        const bool built = options_.merge == Merge::None ? BuildEach() : BuildMerged();
        if (built) FinishTransforms();
        if (built && !error_) ReadImages();
        return error_;
    }

private:
    // A face-bearing node gathered into a container: transform into the container's
    // node, and where the layout's first node is in the drawing (drawings_).
    struct Surface {
        At at;
        const Transform* place;  // into the container's node, its own shear after
        std::size_t drawing;
    };
    // A node that merges the faces of many, and the nodes inside it that keep their own.
    struct Container {
        std::size_t node;  // in the document; kNone for a definition's mesh made once
        bool instance;
        std::vector<Surface> surfaces;
        std::vector<std::size_t> placed;  // document nodes below it
        const scene::Node* definition = nullptr;  // whose name its mesh takes
        std::optional<std::size_t> sharedMesh;    // the definition's mesh, shown too
        Box box = {};  // of the surfaces, as placed (none for a block's)
    };

    bool Fail(files::FileErrorKind kind, std::string place, std::string what) {
        error_.kind = kind;
        error_.place = std::move(place);
        error_.detail = std::move(what);
        return false;
    }
    bool FailAt(At at, const std::string& key, files::FileErrorKind kind, std::string what) {
        const NodeLayout& layout = at.laid->layout;
        return Fail(kind, layout.PlaceOf(layout.nodes[at.n].visit) + "." + key, std::move(what));
    }
    bool NotUtf8(At at, const std::string& key) { return FailAt(at, key, files::FileErrorKind::Encoding, kNotUtf8); }

    static const scene::Node& SourceOf(At at) { return at.laid->SourceOf(at.n); }

    // The node's mesh when the file shows it; a broken one fails.
    bool ShownMesh(At at, const scene::Mesh*& shown) {
        shown = nullptr;
        const scene::Node& source = SourceOf(at);
        const scene::NodeDetail* detail = source.Detail();
        if (!at.laid->layout.nodes[at.n].renders || !source.HasObject() ||
            source.ObjectClass() != GEOMOBJECT_CLASS_ID || !detail || !detail->mesh || detail->mesh->Empty()) {
            return true;
        }
        const std::string problem = CheckFaces(*detail->mesh);
        if (!problem.empty()) return FailAt(at, "mesh", files::FileErrorKind::Content, problem);
        shown = &*detail->mesh;
        return true;
    }

    bool MaterialOf(At at, std::size_t& material) {
        MaterialTable& materials = *document_.materials;
        const std::size_t known = materials.Size();
        material = materials.For(SourceOf(at));
        if (materials.Size() == known || text::IsUtf8(materials.NameAt(material))) return true;
        const auto inLibrary = materials.LibraryPosition(material);
        if (!inLibrary) return NotUtf8(at, "material");
        return Fail(files::FileErrorKind::Encoding, "materials[" + std::to_string(*inLibrary) + "]", kNotUtf8);
    }

    bool CheckName(At at) { return text::IsUtf8(SourceOf(at).Name()) || NotUtf8(at, "name"); }

    bool CheckOrigin(At at, bool withHandle) {
        const scene::NodeDetail* detail = SourceOf(at).Detail();
        if (!detail || !detail->origin) return true;
        if (!text::IsUtf8(detail->origin->Layer())) return NotUtf8(at, "layer");
        return !withHandle || text::IsUtf8(detail->origin->Handle()) || NotUtf8(at, "handle");
    }

    static const scene::Node* PlacedBy(const scene::Node& node) {
        return node.Detail() ? node.Detail()->placesBlock : nullptr;
    }

    const UvMapping* UvOf(At at, std::size_t drawing, std::size_t material) {
        const std::optional<TileSize> tile = document_.materials->TileOf(material);
        if (!tile) return nullptr;
        const Transform* base = drawings_[drawing];
        // Worked out for every node when some material has a texture.
        const Transform* own = at.laid->drawingOf[at.laid->layout.nodes[at.n].visit];
        const Transform* place = base;
        if (own) place = base ? &composed_.emplace_back(base->Then(*own)) : own;
        return &uvs_.emplace_back(UvMapping{place, options_.metresPerUnit, *tile});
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
    std::optional<std::size_t> VerticesOf(const std::vector<Piece>& pieces, const Point& origin, bool mayRepeat) {
        mayRepeat = mayRepeat && !AnyTextured(pieces);
        std::string key;
        if (mayRepeat) {
            AppendBytes(key, origin);
            for (const Piece& piece : pieces) {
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
    std::optional<std::size_t> IndicesOf(std::size_t vertices, const std::vector<std::size_t>& pieces, bool mayRepeat) {
        std::string key;
        if (mayRepeat) {
            AppendBytes(key, vertices);
            for (std::size_t piece : pieces) AppendBytes(key, piece);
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
        const NodeLayout& layout = main_.layout;
        const std::size_t count = layout.nodes.size();
        document_.nodes.resize(count);
        visitOf_.resize(count);
        std::vector<bool> inBlock(count, false);
        // The centre of the parent's mesh, which its node's origin moved to.
        std::vector<Point> parentCentre(count, Point{0, 0, 0});
        for (std::size_t n = 0; n < count; ++n) {
            const At at{&main_, n};
            const NodeLayout::Written& written = layout.nodes[n];
            const scene::Node& source = SourceOf(at);
            DocumentNode& node = document_.nodes[n];
            visitOf_[n] = at;
            node.source = &source;
            node.withOrigin = true;
            node.matrix = MovedBy(written.matrix, parentCentre[n], true);
            node.children = written.children;
            for (std::size_t child : written.children) inBlock[child] = inBlock[n] || PlacedBy(source);
            if (!CheckName(at)) return false;
            const scene::Mesh* shown = nullptr;
            if (!ShownMesh(at, shown)) return false;
            if (shown) {
                std::size_t material = 0;
                if (!MaterialOf(at, material)) return false;
                const std::vector<Piece> pieces{{shown, written.meshPlace ? &*written.meshPlace : nullptr,
                                                 UvOf(at, 0, material)}};
                const Point centre = BoxCentre(pieces);
                const std::optional<std::size_t> vertices = VerticesOf(pieces, centre, inBlock[n]);
                const std::optional<std::size_t> indices =
                    vertices ? IndicesOf(*vertices, {0}, inBlock[n]) : std::nullopt;
                if (indices) {
                    node.mesh =
                        MeshOf({std::string(source.Name()), {{*vertices, *indices, material, std::nullopt, nullptr}}}, inBlock[n]);
                    node.matrix = MovedBy(node.matrix, centre);
                    for (std::size_t child : written.children) parentCentre[child] = centre;
                }
            }
            if (!node.mesh && source.AssignedMtl()) {
                node.unshownMaterial = source.AssignedMtl()->GetName();
                if (!text::IsUtf8(node.unshownMaterial)) return NotUtf8(at, "material");
            }
            if (!CheckOrigin(at, true)) return false;
        }
        return true;
    }

    std::size_t AddTransform(std::size_t base, const scene::Boxed<Transform>& local) {
        if (!local) return base;
        transforms_.push_back(base == 0 ? *local : transforms_[base].Then(*local));
        return transforms_.size() - 1;
    }

    std::size_t AddNode(DocumentNode node, At at) {
        document_.nodes.push_back(std::move(node));
        visitOf_.push_back(at);
        return document_.nodes.size() - 1;
    }

    // The layout of a definition, made at its first placement.
    Laid& DefinitionOf(const scene::Node& definition) {
        std::unique_ptr<Laid>& laid = definitions_[&definition];
        if (!laid) laid = std::make_unique<Laid>(MakeLaid(LayOutDefinition(scene_, placed_, definition), textured_));
        return *laid;
    }

    // One node for each layer or material, and one for each placement of a definition,
    // with the faces of the nodes below merged into them. A definition's faces are merged
    // once and that mesh is shared by every placement the file can state as a node's
    // transform; other placements have its faces merged into their container.
    bool BuildMerged() {
        transforms_.assign(1, Transform{});
        // About a node for each node laid out: a drawing's inserts, the most of them.
        document_.nodes.reserve(main_.layout.nodes.size());
        visitOf_.reserve(main_.layout.nodes.size());
        DocumentNode root;
        root.source = &main_.SourceOf(0);
        root.matrix = main_.layout.nodes[0].matrix;
        AddNode(std::move(root), {&main_, 0});
        containers_.push_back({0, false, {}, {}, nullptr, std::nullopt});
        Walk(main_, 0, 0, 0, true, true);
        if (!Drain()) return false;
        const bool byLayer = options_.merge == Merge::Layer;
        for (std::size_t c = 0; c < containers_.size(); ++c) {
            if (c == 0 && !byLayer) {
                if (!SplitByMaterial()) return false;
            } else if (!Merge(containers_[c], c > 0 && !containers_[c].instance)) {
                return false;
            }
        }
        return true;
    }

    // The nodes of a layout into a container: faces when surfaces, a node for each
    // placement that can be one when instances. base: the layout's first node's
    // transform into the container's node; drawing: its place in the drawing. Walked in
    // turn from a queue, not within the walk that placed it: placements nest as deep as
    // a drawing nests its blocks.
    struct WalkTask {
        Laid* laid;
        std::size_t container;
        std::size_t base;
        std::size_t drawing;
        bool surfaces;
        bool instances;
    };
    void Walk(Laid& laid, std::size_t container, std::size_t base, std::size_t drawing, bool surfaces,
              bool instances) {
        walks_.push_back({&laid, container, base, drawing, surfaces, instances});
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
        Laid& laid = *task.laid;
        const NodeLayout& layout = laid.layout;
        const bool isMain = &laid == &main_;
        const bool byLayer = options_.merge == Merge::Layer;
        std::vector<std::size_t> containerOf(layout.nodes.size(), task.container);
        std::vector<std::size_t> transformOf(layout.nodes.size(), task.base);
        for (std::size_t n = 0; n < layout.nodes.size(); ++n) {
            const At at{&laid, n};
            const NodeLayout::Written& written = layout.nodes[n];
            const scene::Node& source = SourceOf(at);
            if (n > 0) {
                const std::size_t parent = laid.parentOf[n];
                containerOf[n] = containerOf[parent];
                const scene::Node* definition = PlacedBy(source);
                // A placement's own transform is needed only for what it holds of its own.
                const bool holds = !definition || !written.children.empty() || source.HasObject();
                transformOf[n] = holds ? AddTransform(transformOf[parent], written.matrix) : transformOf[parent];
                if (definition) {
                    // The whole placement, also where the layout moved it into the node's meshes.
                    const scene::Boxed<Transform>& local = written.meshPlace ? written.meshPlace : written.matrix;
                    const Transform& above = transforms_[transformOf[parent]];
                    const Transform whole = local ? (transformOf[parent] == 0 ? *local : above.Then(*local)) : above;
                    if (!Place(at, *definition, containerOf[n], whole, holds, task.drawing, task.surfaces,
                               task.instances, containerOf[n], transformOf[n])) {
                        return false;
                    }
                } else if (isMain && byLayer && parent == 0) {
                    if (!CheckName(at)) return false;
                    DocumentNode node;
                    node.source = &source;
                    node.matrix = written.matrix;
                    containerOf[n] = Open(std::move(node), at, containerOf[parent], false, nullptr);
                    transformOf[n] = 0;
                }
            }
            if (!task.surfaces) continue;
            const scene::Mesh* shown = nullptr;
            if (!ShownMesh(at, shown)) return false;
            if (shown) AddSurface(containers_[containerOf[n]], {at, PlaceOf(at, transformOf[n]), task.drawing});
        }
        return true;
    }

    // A document node in container holder, with a container of its own.
    std::size_t Open(DocumentNode node, At at, std::size_t holder, bool instance, const scene::Node* definition) {
        const std::size_t added = AddNode(std::move(node), at);
        Container& into = containers_[holder];
        if (into.node != kNone) document_.nodes[into.node].children.push_back(added);
        into.placed.push_back(added);
        containers_.push_back({added, instance, {}, {}, definition, std::nullopt});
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
    bool Place(At at, const scene::Node& definition, std::size_t container, const Transform& placed, bool holds,
               std::size_t drawing, bool surfaces, bool instances, std::size_t& intoContainer,
               std::size_t& intoTransform) {
        const scene::Node& source = SourceOf(at);
        Laid& laid = DefinitionOf(definition);
        // Where it is in the drawing matters to textures alone.
        const std::size_t where =
            textured_ ? AddDrawing(drawing, at.laid->drawingOf[at.laid->layout.nodes[at.n].visit]) : 0;
        if (!IsTrs(placed)) {
            transforms_.push_back(placed);
            Walk(laid, container, transforms_.size() - 1, where, surfaces, instances);
            return true;
        }
        // Placed as a node of its own: made in the walk that makes instances; its faces
        // are in no merged mesh of the container.
        if (!instances) return true;
        if (!CheckName(at) || !CheckOrigin(at, true)) return false;
        if (!Prepare(laid, definition)) return false;
        DocumentNode node;
        node.source = &source;
        node.withOrigin = true;
        node.matrix = placed;
        if (laid.shareable && !laid.hasPlacements && !holds) {
            // The common case, a million times over: a node with the definition's mesh,
            // and nothing below it to gather.
            node.mesh = laid.mesh;
            const std::size_t added = AddNode(std::move(node), at);
            Container& into = containers_[container];
            if (into.node != kNone) document_.nodes[into.node].children.push_back(added);
            into.placed.push_back(added);
            return true;
        }
        intoContainer = Open(std::move(node), at, container, true, &definition);
        intoTransform = 0;
        if (laid.shareable) {
            containers_[intoContainer].sharedMesh = laid.mesh;
            if (laid.hasPlacements) Walk(laid, intoContainer, 0, where, false, true);
            return true;
        }
        Walk(laid, intoContainer, 0, where, true, true);
        return true;
    }

    // A definition's faces merged once, when no texture's coordinates depend on where it
    // is placed.
    bool Prepare(Laid& laid, const scene::Node& definition) {
        if (laid.prepared) return true;
        laid.prepared = true;
        const std::size_t made = containers_.size();
        containers_.push_back({kNone, true, {}, {}, &definition, std::nullopt});
        // Its own walks, done before the placement that asked goes on; they open no
        // container and ask for no other definition's mesh.
        std::deque<WalkTask> outer;
        outer.swap(walks_);
        Walk(laid, made, 0, 0, true, false);
        const bool walked = Drain();
        walks_.swap(outer);
        if (!walked) return false;
        const Container mesh = std::move(containers_[made]);
        containers_.pop_back();
        for (const Surface& surface : mesh.surfaces) {
            std::size_t material = 0;
            if (!MaterialOf(surface.at, material)) return false;
            if (document_.materials->TileOf(material)) return true;
        }
        bool textured = false;
        Point centre{0, 0, 0};
        if (!MergeMesh(mesh, false, laid.mesh, centre, textured)) return false;
        laid.shareable = true;
        return true;
    }

    // The node's own shear after the move of the nodes it merges into.
    const Transform* PlaceOf(At at, std::size_t transform) {
        const scene::Boxed<Transform>& own = at.laid->layout.nodes[at.n].meshPlace;
        if (transform == 0) return own ? &*own : nullptr;
        return own ? &composed_.emplace_back(transforms_[transform].Then(*own)) : &transforms_[transform];
    }

    Piece PieceOf(const Surface& surface, std::size_t material) {
        return {&*SourceOf(surface.at).Detail()->mesh, surface.place, UvOf(surface.at, surface.drawing, material)};
    }

    // The box grows while the mesh is at hand: the one pass over its points before its
    // faces are written.
    void AddSurface(Container& container, const Surface& surface) {
        container.surfaces.push_back(surface);
        if (!container.instance) container.box.Add({&*SourceOf(surface.at).Detail()->mesh, surface.place});
    }

    // The root's own faces, in the material mode: a node under the root for each material.
    bool SplitByMaterial() {
        std::vector<Container> groups;
        std::unordered_map<std::size_t, std::size_t> groupOf;
        for (const Surface& surface : containers_[0].surfaces) {
            std::size_t material = 0;
            if (!MaterialOf(surface.at, material)) return false;
            auto [found, added] = groupOf.emplace(material, groups.size());
            if (added) {
                DocumentNode node;
                node.name = document_.materials->NameAt(material);
                groups.push_back({AddNode(std::move(node), {nullptr, kNone}), false, {}, {}, nullptr, std::nullopt});
            }
            AddSurface(groups[found->second], surface);
        }
        std::vector<std::size_t>& children = document_.nodes[0].children;
        std::vector<std::size_t> first;
        first.reserve(groups.size());
        for (const Container& group : groups) first.push_back(group.node);
        children.insert(children.begin(), first.begin(), first.end());
        for (const Container& group : groups) {
            if (!Merge(group, true)) return false;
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
                const std::size_t at = AddNode(std::move(shared), {nullptr, kNone});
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
        std::vector<PrimitiveKey> keys;
        std::vector<std::vector<std::size_t>> members;  // surfaces of each key
        for (std::size_t s = 0; s < container.surfaces.size(); ++s) {
            const At at = container.surfaces[s].at;
            PrimitiveKey key{0, std::nullopt, nullptr};
            if (!MaterialOf(at, key.material)) return false;
            const scene::NodeDetail* detail = SourceOf(at).Detail();
            if (detail->origin) {
                if (!CheckOrigin(at, false)) return false;
                key.aci = detail->origin->aci;
                key.layer = &detail->origin->Layer();
            }
            std::size_t k = 0;
            while (k < keys.size() && !(keys[k] == key)) ++k;
            if (k == keys.size()) {
                keys.push_back(key);
                members.emplace_back();
            }
            members[k].push_back(s);
        }
        // A block's vertices stay in its own order, the same whatever materials an insert
        // gives it; a mesh of its own has its primitives' faces one after another.
        const bool shared = container.instance;
        std::vector<Piece> pieces;
        pieces.reserve(container.surfaces.size());
        std::vector<std::vector<std::size_t>> piecesOf(keys.size());
        if (shared) {
            std::vector<std::size_t> materialOf(container.surfaces.size());
            for (std::size_t k = 0; k < keys.size(); ++k) {
                for (std::size_t s : members[k]) materialOf[s] = keys[k].material;
            }
            for (std::size_t s = 0; s < container.surfaces.size(); ++s) {
                pieces.push_back(PieceOf(container.surfaces[s], materialOf[s]));
            }
            piecesOf = members;
        } else {
            for (std::size_t k = 0; k < keys.size(); ++k) {
                for (std::size_t s : members[k]) {
                    piecesOf[k].push_back(pieces.size());
                    pieces.push_back(PieceOf(container.surfaces[s], keys[k].material));
                }
            }
        }
        textured = AnyTextured(pieces);
        centre = centred ? container.box.Centre() : Point{0, 0, 0};
        DocumentMesh made;
        made.name = container.definition ? container.definition->Name() : std::string();
        const std::optional<std::size_t> vertices = VerticesOf(pieces, centre, shared);
        for (std::size_t k = 0; vertices && k < keys.size(); ++k) {
            const std::optional<std::size_t> indices = IndicesOf(*vertices, piecesOf[k], shared);
            if (indices) made.primitives.push_back({*vertices, *indices, keys[k].material, keys[k].aci, keys[k].layer});
        }
        if (made.primitives.empty()) return true;
        if (!shared) {
            DocumentNode& node = document_.nodes[container.node];
            ShareOrigins(node, made);
        }
        mesh = MeshOf(std::move(made), shared);
        return true;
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
            const At at = visitOf_[n];
            const std::string place = at.laid == nullptr
                                          ? "nodes[" + std::to_string(n) + "]"
                                          : at.laid->layout.PlaceOf(at.laid->layout.nodes[at.n].visit);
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

    const scene::Scene& scene_;
    std::vector<bool> placed_;  // scene::PlacedNodes
    const bool textured_;       // some material has a texture
    const WriteOptions& options_;
    Document& document_;
    Laid main_;
    std::unordered_map<const scene::Node*, std::unique_ptr<Laid>> definitions_;
    std::vector<At> visitOf_;  // per document node; no layout for a material's
    std::deque<Transform> transforms_;
    std::vector<const Transform*> drawings_;  // where placements are in the drawing; the first: the identity
    std::deque<Transform> composed_;          // what drawings_ and pieces point to, made here
    std::deque<UvMapping> uvs_;               // of the textured pieces
    std::vector<Container> containers_;
    std::deque<WalkTask> walks_;
    MeshIds meshIds_;
    std::unordered_map<std::string, std::optional<std::size_t>> verticesByKey_;
    std::unordered_map<std::string, std::optional<std::size_t>> indicesByKey_;
    std::unordered_map<std::string, std::size_t> meshByKey_;
    files::FileError error_;
};

}  // namespace

files::FileError BuildDocument(const scene::Scene& scene, const WriteOptions& options, Document& document) {
    files::FileError error = DocumentBuilder(scene, options, document).Build();
    if (!error && document.buffer.Failure()) error = ScratchError(document.buffer.Failure());
    return error;
}

}  // namespace gltf
