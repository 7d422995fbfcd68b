// The JSON text is written piece by piece rather than built as a JSON value: a drawing
// of a million nodes would otherwise hold a value of every node in memory at once.
#include "gltf/Document.h"

#include <charconv>
#include <type_traits>

#include "gltf/Base64.h"
#include "gltf/ImageFile.h"
#include "gltf/MaterialTable.h"
#include "gltf/NodeLayout.h"
#include "text/JsonText.h"
#include "text/Utf8.h"

namespace gltf {
namespace {

const char* const kNotUtf8 = "not valid UTF-8 text";

// The shortest text that reads back as the same number. A float is written as the double
// it is, since readers compare the bounds of float data as doubles.
template <typename Number>
void AppendNumber(std::string& out, Number value) {
    if constexpr (std::is_floating_point_v<Number>) {
        text::AppendJsonNumber(out, static_cast<double>(value));
    } else {
        char digits[24];
        out.append(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
    }
}

template <typename Numbers>
void AppendArray(std::string& out, const Numbers& values) {
    out += '[';
    bool first = true;
    for (const auto value : values) {
        if (!first) out += ',';
        first = false;
        AppendNumber(out, value);
    }
    out += ']';
}

// Members of one JSON object, commas between them.
class ObjectText {
public:
    // The braces follow the object's lifetime, so an inner object must be destroyed before
    // anything is added to the outer one. That is why callers nest them in blocks.
    explicit ObjectText(std::string& out) : out_(out) { out_ += '{'; }
    ~ObjectText() { out_ += '}'; }
    ObjectText(const ObjectText&) = delete;
    ObjectText& operator=(const ObjectText&) = delete;

    // Returns the text for the caller to append exactly one value to before the next Key. The key
    // itself goes out unescaped, so it must hold no quotes, backslashes or control characters.
    std::string& Key(const char* key) {
        if (!first_) out_ += ',';
        first_ = false;
        out_ += '"';
        out_ += key;
        out_ += "\":";
        return out_;
    }
    template <typename Value>
    void Number(const char* key, Value value) {
        AppendNumber(Key(key), value);
    }

private:
    std::string& out_;
    bool first_ = true;
};

// Writes the nodes straight into the document's JSON while meshes and accessors, which belong to
// later arrays, gather in strings of their own. Build joins them once the last node has filled the
// buffer, because materials, views and the buffer's length are known only then. The first failure
// is kept in error_ and stops the work.
class DocumentBuilder {
public:
    DocumentBuilder(const scene::Scene& scene, Document& document, Container container, const WriteOptions& options)
        : layout_(LayOut(scene, options.metresPerUnit)),
          materials_(scene.Library()),
          document_(document),
          container_(container),
          library_(&scene.Library()),
          metresPerUnit_(options.metresPerUnit) {}

    files::FileError Build() {
        std::string& out = document_.json;
        // Scene 0 names node 0 as its root, so the layout must put the root first. The place in
        // layout_.nodes is the node's number in the file, which is also what children refer to.
        out = R"({"asset":{"version":"2.0","generator":"Chromabind"},"scene":0,"scenes":[{"nodes":[0]}],"nodes":[)";
        for (std::size_t i = 0; i < layout_.nodes.size(); ++i) {
            if (i > 0) out += ',';
            if (!AddNode(layout_.nodes[i], out)) return error_;
        }
        out += ']';
        // glTF allows neither empty arrays nor a buffer of no bytes, so a scene that shows no mesh
        // gets none of these members, materials included.
        if (meshCount_ > 0) {
            out += R"(,"meshes":[)" + meshes_ + ']';
            out += R"(,"materials":)" + materials_.Json().dump();
            out += R"(,"accessors":[)" + accessors_ + ']';
            // Has to come before the buffer views: for the binary container it fills
            // document_.images, from which those views are made.
            if (!AppendImages(out)) return error_;
            AppendBufferViews(out);
            out += R"(,"buffers":[{"byteLength":)" + std::to_string(document_.BufferBytes()) + "}]";
        }
        out += '}';
        return error_;
    }

private:
    bool Fail(files::FileErrorKind kind, std::string place, std::string what) {
        error_.kind = kind;
        error_.place = std::move(place);
        error_.detail = std::move(what);
        return false;
    }
    bool FailAt(std::size_t visit, const std::string& key, files::FileErrorKind kind, std::string what) {
        return Fail(kind, layout_.PlaceOf(visit) + "." + key, std::move(what));
    }
    bool NotUtf8(std::size_t visit, const std::string& key) {
        return FailAt(visit, key, files::FileErrorKind::Encoding, kNotUtf8);
    }

    bool AddNode(const NodeLayout::Written& written, std::string& out) {
        const scene::Node& source = *layout_.visits[written.visit].node;
        ObjectText node(out);
        if (!source.Name().empty() && !text::AppendJsonString(node.Key("name"), source.Name())) {
            return NotUtf8(written.visit, "name");
        }
        if (written.matrix) AppendArray(node.Key("matrix"), written.matrix->m);
        if (!written.children.empty()) AppendArray(node.Key("children"), written.children);
        bool meshWritten = false;
        // The mesh comes before the extras because meshWritten decides whether the material's name
        // has to go there.
        if (!AddMesh(written, source, node, meshWritten)) return false;
        return AddExtras(written.visit, source, meshWritten, node);
    }

    // A node without a mesh has no primitive to carry its material: the material's name
    // stays with the node. A drawing's nodes tell where they came from.
    bool AddExtras(std::size_t visit, const scene::Node& source, bool meshWritten, ObjectText& node) {
        const scene::NodeDetail* detail = source.Detail();
        const scene::DrawingOrigin* origin = detail && detail->origin ? &*detail->origin : nullptr;
        Mtl* const unshown = meshWritten ? nullptr : source.AssignedMtl();
        if (!origin && !unshown) return true;
        ObjectText extras(node.Key("extras"));
        if (unshown && !text::AppendJsonString(extras.Key("material"), unshown->GetName())) {
            return NotUtf8(visit, "material");
        }
        return !origin || AddOrigin(visit, *origin, extras);
    }

    bool AddOrigin(std::size_t visit, const scene::DrawingOrigin& origin, ObjectText& extras) {
        extras.Number("aci", origin.aci);
        if (!text::AppendJsonString(extras.Key("layer"), origin.layer)) return NotUtf8(visit, "layer");
        if (!text::AppendJsonString(extras.Key("handle"), origin.handle)) return NotUtf8(visit, "handle");
        if (origin.trueColor) text::AppendColourString(extras.Key("trueColor"), *origin.trueColor);
        return true;
    }

    // The node's mesh when the file shows it.
    const scene::Mesh* ShownMesh(const NodeLayout::Written& written) const {
        const scene::Node& source = *layout_.visits[written.visit].node;
        const scene::NodeDetail* detail = source.Detail();
        // detail and its mesh are optional and are tested before they are read. A null result is
        // no failure: AddMesh then succeeds and the node keeps its name, matrix and children, so
        // those below it stay in place.
        if (!written.renders || !source.HasObject() || source.ObjectClass() != GEOMOBJECT_CLASS_ID ||
            !detail || !detail->mesh || detail->mesh->Empty()) {
            return nullptr;
        }
        return &*detail->mesh;
    }

    bool AddMesh(const NodeLayout::Written& written, const scene::Node& source, ObjectText& node,
                 bool& meshWritten) {
        const scene::Mesh* shown = ShownMesh(written);
        if (!shown) return true;
        MeshArrays arrays;
        const std::string error = document_.buffer.Add(*shown, written.meshPlace, arrays, UvMappingOf(written));
        if (!error.empty()) return FailAt(written.visit, "mesh", files::FileErrorKind::Content, error);
        // Without indices there is nothing to draw. Leaving before materials_.For keeps the lookup
        // from adding a material on this node's account, and meshWritten stays false, so AddExtras
        // writes the material's name.
        if (arrays.indexCount == 0) return true;

        const std::size_t known = materials_.Size();
        const std::size_t material = materials_.For(source);
        // The name is tested only when For has made the table grow, say from 4 entries to 5; a
        // node that reuses a material skips the test.
        if (materials_.Size() > known && !text::IsUtf8(materials_.NameAt(material))) {
            // A library material is blamed by its place there, such as materials[2]; one that is
            // not in the library is blamed at the node.
            const auto inLibrary = materials_.LibraryPosition(material);
            if (!inLibrary) return NotUtf8(written.visit, "material");
            return Fail(files::FileErrorKind::Encoding, "materials[" + std::to_string(*inLibrary) + "]", kNotUtf8);
        }
        // The count before AppendMesh raises it is the new mesh's index. Each node that shows a
        // mesh gets an entry of its own, even where two have the same shape.
        node.Number("mesh", meshCount_);
        meshWritten = true;
        // AppendMesh must run first: it works out the accessors' numbers from accessorCount_,
        // which AppendAccessors then moves on.
        AppendMesh(source.Name(), material, arrays.hasUvs);
        AppendAccessors(arrays);
        return true;
    }

    // A textured mesh's coordinates come from where the drawing has its points.
    std::optional<UvMapping> UvMappingOf(const NodeLayout::Written& written) {
        const scene::Node& source = *layout_.visits[written.visit].node;
        // The cast gives null for no material as well as for a material of another class; either
        // way the mesh gets no mapping.
        const auto* own = dynamic_cast<const scene::Material*>(source.AssignedMtl());
        const std::optional<TileSize> tile = own ? MaterialTable::TileOfLook(own->Look()) : std::nullopt;
        if (!tile) return std::nullopt;
        return UvMapping{DrawingTransformOf(written.visit), metresPerUnit_, *tile};
    }

    // Every transform from the node up to the root, the root's own included: the node's
    // coordinates into the drawing's.
    scene::Transform DrawingTransformOf(std::size_t visit) const {
        scene::Transform toDrawing;
        for (std::size_t at = visit; at != NodeLayout::kNoParent; at = layout_.visits[at].parent) {
            const scene::NodeDetail* detail = layout_.visits[at].node->Detail();
            if (detail && detail->transform) toDrawing = detail->transform->Then(toDrawing);
        }
        return toDrawing;
    }

    void AppendMesh(const std::string& name, std::size_t material, bool hasUvs) {
        if (meshCount_++ > 0) meshes_ += ',';
        ObjectText mesh(meshes_);
        // The node's name was taken as UTF-8 already.
        if (!name.empty()) text::AppendJsonString(mesh.Key("name"), name);
        mesh.Key("primitives") += '[';
        {
            ObjectText primitive(meshes_);
            {
                ObjectText attributes(primitive.Key("attributes"));
                // Must match the order in AppendAccessors. With 7 accessors so far, position is 7,
                // normal 8, indices 9 and texture coordinates 10; those come last because not
                // every mesh has them, and so the other numbers stay put.
                attributes.Number("POSITION", accessorCount_);
                attributes.Number("NORMAL", accessorCount_ + 1);
                if (hasUvs) attributes.Number("TEXCOORD_0", accessorCount_ + 3);
            }
            primitive.Number("indices", accessorCount_ + 2);
            primitive.Number("material", material);
        }
        meshes_ += ']';
    }

    void AppendAccessor(std::size_t view, std::size_t offset, int componentType, std::size_t count,
                        const char* type, const MeshArrays* bounds) {
        if (accessorCount_++ > 0) accessors_ += ',';
        ObjectText accessor(accessors_);
        accessor.Number("bufferView", view);
        accessor.Number("byteOffset", offset);
        accessor.Number("componentType", componentType);
        accessor.Number("count", count);
        accessor.Key("type") += std::string("\"") + type + '"';
        // Bounds come with positions alone, where glTF demands them; the other accessors pass
        // null.
        if (bounds) {
            AppendArray(accessor.Key("min"), bounds->min);
            AppendArray(accessor.Key("max"), bounds->max);
        }
    }

    void AppendAccessors(const MeshArrays& arrays) {
        constexpr int kFloat = 5126;
        constexpr int kUnsignedInt = 5125;
        // firstVertex counts vertices, while accessors want bytes into their view. A normal starts
        // 12 bytes after its position, and the view's stride carries both from vertex to vertex.
        const std::size_t vertices = arrays.firstVertex * MeshBuffer::kVertexBytes;
        AppendAccessor(0, vertices, kFloat, arrays.vertexCount, "VEC3", &arrays);
        AppendAccessor(0, vertices + 3 * sizeof(float), kFloat, arrays.vertexCount, "VEC3", nullptr);
        AppendAccessor(1, arrays.firstIndex * sizeof(std::uint32_t), kUnsignedInt, arrays.indexCount,
                       "SCALAR", nullptr);
        // One pair of floats to a vertex, so firstUv 5 starts at byte 40 of view 2.
        if (arrays.hasUvs)
            AppendAccessor(2, arrays.firstUv * 2 * sizeof(float), kFloat, arrays.vertexCount, "VEC2", nullptr);
    }

    // The textures' images, one texture each, all with one sampler that repeats.
    bool AppendImages(std::string& out) {
        const std::vector<std::string>& files = materials_.ImageFiles();
        if (files.empty()) return true;
        std::string images, textures;
        for (std::size_t i = 0; i < files.size(); ++i) {
            ImageFile image = ReadImageFile(files[i]);
            if (!image) return FailForImage(files[i], image.error);
            if (i > 0) images += ',', textures += ',';
            ObjectText entry(images);
            if (container_ == Container::Binary) {
                // Taken before push_back, so the size is this image's position: with texture
                // coordinates present the second image gets view 3 + 1 = 4.
                entry.Number("bufferView", FirstImageView() + document_.images.size());
                entry.Key("mimeType") += std::string("\"") + MimeTypeOf(image.kind) + '"';
                document_.images.push_back(std::move(image.bytes));
            } else {
                std::string& uri = entry.Key("uri");
                uri += std::string("\"data:") + MimeTypeOf(image.kind) + ";base64,";
                // Base64Writer keeps only a reference to its sink, so the sink needs a name here;
                // a lambda passed directly would become a temporary that is gone before Add runs.
                // It takes everything, so the results below need no test.
                const ByteSink toUri = [&](const char* data, std::size_t size) {
                    uri.append(data, size);
                    return true;
                };
                Base64Writer base64(toUri);
                base64.Add(image.bytes.data(), image.bytes.size());
                // Sends the text below one block that is still held back, so it has to precede the
                // closing quote.
                base64.Finish();
                uri += '"';
            }
            ObjectText texture(textures);
            texture.Number("sampler", 0);
            // Texture i shows image i, so a place in ImageFiles serves as the number of either.
            texture.Number("source", i);
        }
        out += R"(,"images":[)" + images + ']';
        out += R"(,"textures":[)" + textures + ']';
        // Linear filters with mipmaps, and tiles repeated both ways.
        out += R"(,"samplers":[{"magFilter":9729,"minFilter":9987,"wrapS":10497,"wrapT":10497}])";
        return true;
    }

    // An image read when its library was, that cannot be read now.
    bool FailForImage(const std::string& file, const std::string& what) {
        const scene::MaterialLibrary& library = *library_;
        for (std::size_t i = 0; i < library.Size(); ++i) {
            const auto& texture = library.At(i).Look().texture;
            if (texture && texture->file == file) {
                return Fail(files::FileErrorKind::Content, "materials[" + std::to_string(i) + "].texture",
                            texture->written + ": " + what);
            }
        }
        // No library material uses the file, so the error has no place and the message names the
        // file itself.
        return Fail(files::FileErrorKind::Content, "", file + ": " + what);
    }

    void AppendBufferViews(std::string& out) const {
        const std::size_t vertexBytes = document_.buffer.VertexBytes();
        const std::size_t indexBytes = document_.buffer.Indices().size() * sizeof(std::uint32_t);
        // The order fixes the numbers the accessors use: 0 vertices, 1 indices, 2 texture
        // coordinates when there are any, then images.
        out += R"(,"bufferViews":[)";
        {
            // Each vertex holds its position and then its normal.
            ObjectText vertices(out);
            vertices.Number("buffer", 0);
            vertices.Number("byteOffset", 0);
            vertices.Number("byteLength", vertexBytes);
            vertices.Number("byteStride", MeshBuffer::kVertexBytes);
            vertices.Number("target", 34962);  // vertex data
        }
        out += ',';
        {
            ObjectText indices(out);
            indices.Number("buffer", 0);
            indices.Number("byteOffset", vertexBytes);
            indices.Number("byteLength", indexBytes);
            indices.Number("target", 34963);  // vertex indices
        }
        // With 240 bytes of vertices, 72 of indices and 80 of texture coordinates, these views
        // start at 0, 240 and 312, and the first image at 392.
        std::size_t offset = vertexBytes + indexBytes;
        const std::size_t uvBytes = document_.buffer.Uvs().size() * sizeof(float);
        // FirstImageView asks the same question; were the two to differ, images would point at the
        // wrong views.
        if (uvBytes > 0) {
            out += ',';
            ObjectText uvs(out);
            uvs.Number("buffer", 0);
            uvs.Number("byteOffset", offset);
            uvs.Number("byteLength", uvBytes);
            uvs.Number("byteStride", 2 * sizeof(float));
            uvs.Number("target", 34962);  // vertex data
        }
        offset += uvBytes;
        // Empty for containers other than Binary, where images are data URIs in the JSON.
        for (const std::string& image : document_.images) {
            out += ',';
            ObjectText view(out);
            view.Number("buffer", 0);
            view.Number("byteOffset", offset);
            view.Number("byteLength", image.size());
            offset += Document::Padded(image.size());
        }
        out += ']';
    }

    // After the views of vertices, indices and, when there are any, texture coordinates.
    std::size_t FirstImageView() const { return document_.buffer.Uvs().empty() ? 2 : 3; }

    NodeLayout layout_;
    MaterialTable materials_;
    Document& document_;
    Container container_;
    // Borrowed from the scene, which must outlive the builder, as must the document.
    const scene::MaterialLibrary* library_ = nullptr;
    double metresPerUnit_ = 1;
    std::string meshes_;
    std::string accessors_;
    // Also the index the next mesh will get; accessorCount_ does the same for accessors.
    std::size_t meshCount_ = 0;
    std::size_t accessorCount_ = 0;
    files::FileError error_;
};

}  // namespace

files::FileError BuildDocument(const scene::Scene& scene, Document& document, Container container,
                               const WriteOptions& options) {
    // Starts from nothing, since the builder adds to the buffer and the images: leftovers from an
    // earlier build would shift the offsets.
    document = Document{};
    // After an error the document may hold only part of its JSON, so it must not be written out.
    return DocumentBuilder(scene, document, container, options).Build();
}

}  // namespace gltf
