// Which nodes, meshes and geometry a file of the scene holds: a node per scene node, or
// the scene's faces merged by layer or by material, with the blocks a drawing places
// kept once and referred to from every node that places them.
#include <cmath>
#include <cstring>
#include <deque>
#include <limits>
#include <unordered_map>

#include "gltf/Document.h"
#include "gltf/NodeLayout.h"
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

private:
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

class DocumentBuilder {
public:
    DocumentBuilder(const scene::Scene& scene, const WriteOptions& options, Document& document)
        : layout_(LayOut(scene)), options_(options), document_(document) {
        document_.materials.emplace(scene.Library());
        FindDrawingTransforms();
    }

    files::FileError Build() {
        const bool built = options_.merge == Merge::None ? BuildEach() : BuildMerged();
        if (built) FinishTransforms();
        if (built && !error_) ReadImages();
        return error_;
    }

private:
    // A node whose mesh the merged node shows, and where.
    struct Surface {
        std::size_t node;  // in the layout
        const Transform* place;
    };

    // A node that merges the faces of many, and the nodes inside it that keep their own.
    struct Container {
        std::size_t node;  // in the document
        bool instance;
        std::vector<Surface> surfaces;
        std::vector<std::size_t> placed;  // document nodes below it
        Box box = {};                     // of the surfaces, as placed (none for a block's)
    };

    bool Fail(files::FileErrorKind kind, std::string place, std::string what) {
        error_.kind = kind;
        error_.place = std::move(place);
        error_.detail = std::move(what);
        return false;
    }
    bool FailAt(std::size_t n, const std::string& key, files::FileErrorKind kind, std::string what) {
        return Fail(kind, layout_.PlaceOf(layout_.nodes[n].visit) + "." + key, std::move(what));
    }
    bool NotUtf8(std::size_t n, const std::string& key) {
        return FailAt(n, key, files::FileErrorKind::Encoding, kNotUtf8);
    }

    const scene::Node& SourceOf(std::size_t n) const { return *layout_.visits[layout_.nodes[n].visit].node; }

    // The node's mesh when the file shows it; a broken one fails.
    bool ShownMesh(std::size_t n, const scene::Mesh*& shown) {
        shown = nullptr;
        const scene::Node& source = SourceOf(n);
        const scene::NodeDetail* detail = source.Detail();
        if (!layout_.nodes[n].renders || !source.HasObject() || source.ObjectClass() != GEOMOBJECT_CLASS_ID ||
            !detail || !detail->mesh || detail->mesh->Empty()) {
            return true;
        }
        const std::string problem = CheckFaces(*detail->mesh);
        if (!problem.empty()) return FailAt(n, "mesh", files::FileErrorKind::Content, problem);
        shown = &*detail->mesh;
        return true;
    }

    bool MaterialOf(std::size_t n, std::size_t& material) {
        MaterialTable& materials = *document_.materials;
        const std::size_t known = materials.Size();
        material = materials.For(SourceOf(n));
        if (materials.Size() == known || text::IsUtf8(materials.NameAt(material))) return true;
        const auto inLibrary = materials.LibraryPosition(material);
        if (!inLibrary) return NotUtf8(n, "material");
        return Fail(files::FileErrorKind::Encoding, "materials[" + std::to_string(*inLibrary) + "]", kNotUtf8);
    }

    bool CheckName(std::size_t n) { return text::IsUtf8(SourceOf(n).Name()) || NotUtf8(n, "name"); }

    bool CheckOrigin(std::size_t n, bool withHandle) {
        const scene::NodeDetail* detail = SourceOf(n).Detail();
        if (!detail || !detail->origin) return true;
        if (!text::IsUtf8(detail->origin->Layer())) return NotUtf8(n, "layer");
        return !withHandle || text::IsUtf8(detail->origin->Handle()) || NotUtf8(n, "handle");
    }

    static bool PlacesBlock(const scene::Node& node) { return node.Detail() && node.Detail()->placesBlock; }

    // Where each visited node's mesh points are in the drawing: texture coordinates come
    // from there, whatever the file makes of the node. A node without a transform of its
    // own shares its parent's.
    void FindDrawingTransforms() {
        drawingOf_.resize(layout_.visits.size());
        for (std::size_t v = 0; v < layout_.visits.size(); ++v) {
            const NodeLayout::Visit& visit = layout_.visits[v];
            const Transform* drawing = visit.parent != NodeLayout::kNoParent ? drawingOf_[visit.parent] : nullptr;
            const scene::NodeDetail* detail = visit.node->Detail();
            if (detail && detail->transform) {
                drawing = &drawings_.emplace_back(drawing ? drawing->Then(*detail->transform) : *detail->transform);
            }
            drawingOf_[v] = drawing;
        }
    }

    const UvMapping* UvOf(std::size_t n, std::size_t material) {
        const std::optional<TileSize> tile = document_.materials->TileOf(material);
        if (!tile) return nullptr;
        return &uvs_.emplace_back(UvMapping{drawingOf_[layout_.nodes[n].visit], options_.metresPerUnit, *tile});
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

    // A document node for each scene node the layout keeps.
    bool BuildEach() {
        const std::size_t count = layout_.nodes.size();
        document_.nodes.resize(count);
        visitOf_.resize(count);
        std::vector<bool> inBlock(count, false);
        // The centre of the parent's mesh, which its node's origin moved to.
        std::vector<Point> parentCentre(count, Point{0, 0, 0});
        for (std::size_t n = 0; n < count; ++n) {
            const NodeLayout::Written& written = layout_.nodes[n];
            const scene::Node& source = SourceOf(n);
            DocumentNode& node = document_.nodes[n];
            visitOf_[n] = written.visit;
            node.source = &source;
            node.withOrigin = true;
            node.matrix = MovedBy(written.matrix, parentCentre[n], true);
            node.children = written.children;
            for (std::size_t child : written.children) inBlock[child] = inBlock[n] || PlacesBlock(source);
            if (!CheckName(n)) return false;
            const scene::Mesh* shown = nullptr;
            if (!ShownMesh(n, shown)) return false;
            if (shown) {
                std::size_t material = 0;
                if (!MaterialOf(n, material)) return false;
                const std::vector<Piece> pieces{{shown, written.meshPlace ? &*written.meshPlace : nullptr,
                                                 UvOf(n, material)}};
                const Point centre = BoxCentre(pieces);
                const std::optional<std::size_t> vertices = VerticesOf(pieces, centre, inBlock[n]);
                const std::optional<std::size_t> indices =
                    vertices ? IndicesOf(*vertices, {0}, inBlock[n]) : std::nullopt;
                if (indices) {
                    node.mesh =
                        MeshOf({source.Name(), {{*vertices, *indices, material, std::nullopt, nullptr}}}, inBlock[n]);
                    node.matrix = MovedBy(node.matrix, centre);
                    for (std::size_t child : written.children) parentCentre[child] = centre;
                }
            }
            if (!node.mesh && source.AssignedMtl()) {
                node.unshownMaterial = source.AssignedMtl()->GetName();
                if (!text::IsUtf8(node.unshownMaterial)) return NotUtf8(n, "material");
            }
            if (!CheckOrigin(n, true)) return false;
        }
        return true;
    }

    std::size_t AddTransform(std::size_t base, const scene::Boxed<Transform>& local) {
        if (!local) return base;
        transforms_.push_back(transforms_[base].Then(*local));
        return transforms_.size() - 1;
    }

    std::size_t AddNode(DocumentNode node, std::size_t visit) {
        document_.nodes.push_back(std::move(node));
        visitOf_.push_back(visit);
        return document_.nodes.size() - 1;
    }

    // One node for each layer or material, and one for each block a drawing places, with
    // the faces of the nodes below merged into them.
    bool BuildMerged() {
        const std::size_t count = layout_.nodes.size();
        std::vector<std::size_t> parentOf(count, kNone);
        for (std::size_t n = 0; n < count; ++n) {
            for (std::size_t child : layout_.nodes[n].children) parentOf[child] = n;
        }
        transforms_.assign(1, Transform{});
        std::vector<std::size_t> containerOf(count, 0);
        std::vector<std::size_t> transformOf(count, 0);
        DocumentNode root;
        root.source = &SourceOf(0);
        root.matrix = layout_.nodes[0].matrix;
        AddNode(std::move(root), layout_.nodes[0].visit);
        containers_.push_back({0, false, {}, {}});
        const bool byLayer = options_.merge == Merge::Layer;
        for (std::size_t n = 0; n < count; ++n) {
            const NodeLayout::Written& written = layout_.nodes[n];
            const scene::Node& source = SourceOf(n);
            if (n > 0) {
                const std::size_t parent = parentOf[n];
                const std::size_t placed = AddTransform(transformOf[parent], written.matrix);
                const bool instance = PlacesBlock(source) && IsTrs(transforms_[placed]);
                if (instance || (byLayer && parent == 0)) {
                    if (!CheckName(n) || (instance && !CheckOrigin(n, true))) return false;
                    DocumentNode node;
                    node.source = &source;
                    node.withOrigin = instance;
                    node.matrix = instance ? scene::Boxed<Transform>(transforms_[placed]) : written.matrix;
                    const std::size_t at = AddNode(std::move(node), written.visit);
                    Container& holder = containers_[containerOf[parent]];
                    document_.nodes[holder.node].children.push_back(at);
                    holder.placed.push_back(at);
                    containerOf[n] = containers_.size();
                    containers_.push_back({at, instance, {}, {}});
                    transformOf[n] = 0;
                } else {
                    containerOf[n] = containerOf[parent];
                    transformOf[n] = placed;
                }
            }
            const scene::Mesh* shown = nullptr;
            if (!ShownMesh(n, shown)) return false;
            if (shown) AddSurface(containers_[containerOf[n]], {n, PlaceOf(n, transformOf[n])});
        }
        for (std::size_t c = 0; c < containers_.size(); ++c) {
            if (c == 0 && !byLayer) {
                if (!SplitByMaterial()) return false;
            } else if (!Merge(containers_[c], c > 0 && !containers_[c].instance)) {
                return false;
            }
        }
        return true;
    }

    // The node's own shear after the move of the nodes it merges into.
    const Transform* PlaceOf(std::size_t n, std::size_t transform) {
        const scene::Boxed<Transform>& own = layout_.nodes[n].meshPlace;
        if (transform == 0) return own ? &*own : nullptr;
        return own ? &composed_.emplace_back(transforms_[transform].Then(*own)) : &transforms_[transform];
    }

    Piece PieceOf(const Surface& surface, std::size_t material) {
        return {&*SourceOf(surface.node).Detail()->mesh, surface.place, UvOf(surface.node, material)};
    }

    // The box grows while the mesh is at hand: the one pass over its points before its
    // faces are written.
    void AddSurface(Container& container, const Surface& surface) {
        container.surfaces.push_back(surface);
        if (!container.instance) container.box.Add({&*SourceOf(surface.node).Detail()->mesh, surface.place});
    }

    // The root's own faces, in the material mode: a node under the root for each material.
    bool SplitByMaterial() {
        std::vector<Container> groups;
        std::unordered_map<std::size_t, std::size_t> groupOf;
        for (const Surface& surface : containers_[0].surfaces) {
            std::size_t material = 0;
            if (!MaterialOf(surface.node, material)) return false;
            auto [found, added] = groupOf.emplace(material, groups.size());
            if (added) {
                DocumentNode node;
                node.name = document_.materials->NameAt(material);
                groups.push_back({AddNode(std::move(node), kNone), false, {}, {}});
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

    // The faces of the container's surfaces as one mesh over one vertex set, a primitive
    // for each material and origin; near its box's centre unless it is a block's, which
    // keeps the origin of the insert.
    bool Merge(const Container& container, bool centred) {
        std::vector<PrimitiveKey> keys;
        std::vector<std::vector<std::size_t>> members;  // surfaces of each key
        for (std::size_t s = 0; s < container.surfaces.size(); ++s) {
            const std::size_t n = container.surfaces[s].node;
            PrimitiveKey key{0, std::nullopt, nullptr};
            if (!MaterialOf(n, key.material)) return false;
            const scene::NodeDetail* detail = SourceOf(n).Detail();
            if (detail->origin) {
                if (!CheckOrigin(n, false)) return false;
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
        const Point centre = centred ? container.box.Centre() : Point{0, 0, 0};
        DocumentNode& node = document_.nodes[container.node];
        DocumentMesh mesh;
        mesh.name = shared ? *node.source->Detail()->placesBlock : std::string();
        const std::optional<std::size_t> vertices = VerticesOf(pieces, centre, shared);
        for (std::size_t k = 0; vertices && k < keys.size(); ++k) {
            const std::optional<std::size_t> indices = IndicesOf(*vertices, piecesOf[k], shared);
            if (indices) mesh.primitives.push_back({*vertices, *indices, keys[k].material, keys[k].aci, keys[k].layer});
        }
        if (!mesh.primitives.empty()) {
            if (!shared) ShareOrigins(node, mesh);
            node.mesh = MeshOf(std::move(mesh), shared);
        }
        node.matrix = MovedBy(node.matrix, centre);
        for (std::size_t placed : container.placed) {
            document_.nodes[placed].matrix = MovedBy(document_.nodes[placed].matrix, centre, true);
        }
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
            const std::string name = node.source ? node.source->Name() : node.name;
            std::string what = "\"" + name + "\"";
            const scene::NodeDetail* detail = node.source ? node.source->Detail() : nullptr;
            if (detail && detail->origin && detail->origin->HasHandle()) {
                what += " (handle " + detail->origin->Handle() + ")";
            }
            what += " is placed beyond the range of the 32-bit floats a glTF file holds";
            const std::string place = visitOf_[n] == kNone ? "nodes[" + std::to_string(n) + "]"
                                                           : layout_.PlaceOf(visitOf_[n]);
            Fail(files::FileErrorKind::Content, place + ".transform", what);
            return;
        }
    }

    NodeLayout layout_;
    const WriteOptions& options_;
    Document& document_;
    std::vector<std::size_t> visitOf_;  // per document node; kNone for a material's
    std::vector<const Transform*> drawingOf_;  // per visit; none for the identity
    std::deque<Transform> drawings_;           // what drawingOf_ points to
    std::deque<Transform> transforms_;
    std::deque<Transform> composed_;  // the places of pieces both moved and sheared
    std::deque<UvMapping> uvs_;       // of the textured pieces
    std::vector<Container> containers_;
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
