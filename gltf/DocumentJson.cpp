// The document's JSON, written in one pass in the order a reader meets it.
#include <cstdint>

#include "gltf/Base64.h"
#include "gltf/Document.h"
#include "gltf/NodeTransform.h"
#include "text/Hex.h"

namespace gltf {
namespace {

// A million inserts are a million nodes: a translation and a turn take far less of the
// text than 16 numbers. Parts that change nothing are left out.
void WriteTransform(JsonWriter& json, const scene::Transform& transform) {
    // An empty result from TrsOf means the transform is written whole as its 16 numbers. The early
    // return matters: glTF does not let a node carry a matrix together with a translation,
    // rotation or scale.
    const std::optional<Trs> trs = TrsOf(transform);
    if (!trs) {
        json.Key("matrix").Numbers(transform.m);
        return;
    }
    // A reader fills in glTF's defaults for absent keys, so the default values of Trs have to
    // equal them: 0 0 0, 0 0 0 1 and 1 1 1. The comparisons are exact, so a part that differs only
    // by rounding is still written.
    const Trs unchanged;
    if (trs->translation != unchanged.translation) json.Key("translation").Numbers(trs->translation);
    if (trs->rotation != unchanged.rotation) json.Key("rotation").Numbers(trs->rotation);
    if (trs->scale != unchanged.scale) json.Key("scale").Numbers(trs->scale);
}

// Adds its keys to an extras object the caller has already opened, for nodes and primitives alike.
// Callers test both values first, so that no empty object is written.
void WriteDrawingExtras(JsonWriter& json, const std::optional<int>& aci, const std::string* layer) {
    if (aci) json.Key("aci").Number(*aci);
    if (layer) json.Key("layer").String(*layer);
}

void WriteExtras(JsonWriter& json, const DocumentNode& node) {
    // The pointer leads into the source's own detail and nothing is copied. Once withOrigin is
    // set, node.source is followed without a test, so such a node must have a source.
    const scene::DrawingOrigin* origin =
        node.withOrigin && node.source->Detail() && node.source->Detail()->origin ? &*node.source->Detail()->origin
                                                                                  : nullptr;
    // Leaves before the key is written, as a key needs a value after it and a node with nothing to
    // tell should get no extras.
    if (!origin && !node.unshownMaterial && !node.aci && !node.layer) return;
    json.Key("extras");
    JsonObject extras(json);
    if (node.unshownMaterial) json.Key("material").String(node.unshownMaterial);
    if (origin) {
        json.Key("aci").Number(origin->aci);
        json.Key("layer").String(origin->Layer());
        json.Key("handle").String(origin->Handle());
        if (origin->trueColor) json.Key("trueColor").String(text::HexColour(*origin->trueColor));
    }
    WriteDrawingExtras(json, node.aci, node.layer);
}

void WriteNode(JsonWriter& json, const DocumentNode& node) {
    JsonObject object(json);
    // A node made from a scene source takes its name from there; node.name counts only for nodes
    // without one.
    const std::string_view name = node.source ? node.source->Name() : node.name;
    if (!name.empty()) json.Key("name").String(name);
    if (node.matrix) WriteTransform(json, *node.matrix);
    // glTF does not allow an empty children array, so a leaf has no such key.
    if (!node.children.empty()) json.Key("children").Numbers(node.children);
    if (node.mesh) json.Key("mesh").Number(*node.mesh);
    WriteExtras(json, node);
}

// Where each vertex set's accessors and each kind of data's buffer view are; a view
// without bytes is left out, as a file may not hold one.
struct Numbering {
    // Indexed by the vertex set's place in the document. With a plain, a textured and a plain set
    // the entries are 0, 2 and 5, and the index accessors start at 7.
    std::vector<std::size_t> firstAccessor;  // per vertex set: position, normal (, u v)
    std::size_t firstIndexAccessor = 0;
    std::optional<std::size_t> vertexView, indexView, texturedView;
    std::size_t firstImageView = 0;

    // Works out the numbers before anything is written, so that meshes can refer to accessors
    // which come later in the text. The counting has to follow the order in WriteAccessors and
    // WriteBufferViews; a change in one place needs the same change in the other.
    explicit Numbering(const Document& document) {
        std::size_t next = 0;
        for (const VertexSet& set : document.vertexSets) {
            firstAccessor.push_back(next);
            next += set.textured ? 3 : 2;
        }
        firstIndexAccessor = next;
        std::size_t view = 0;
        // A view takes a number only if it has bytes. With plain vertices and indices but no
        // textured vertices the views are 0 and 1, and the images start at 2.
        if (document.buffer.VertexBytes() > 0) vertexView = view++;
        if (document.buffer.IndexBytes() > 0) indexView = view++;
        if (document.buffer.TexturedVertexBytes() > 0) texturedView = view++;
        firstImageView = view;
    }
};

void WriteMesh(JsonWriter& json, const Document& document, const Numbering& numbering, const DocumentMesh& mesh) {
    JsonObject object(json);
    if (!mesh.name.empty()) json.Key("name").String(mesh.name);
    json.Key("primitives");
    JsonArray primitives(json);
    for (const DocumentPrimitive& primitive : mesh.primitives) {
        JsonObject object(json);
        {
            // The block ends the attributes object before the primitive's next key; without it,
            // indices and material would land among the attributes.
            json.Key("attributes");
            JsonObject attributes(json);
            const std::size_t first = numbering.firstAccessor[primitive.vertices];
            json.Key("POSITION").Number(first);
            json.Key("NORMAL").Number(first + 1);
            if (document.vertexSets[primitive.vertices].textured) json.Key("TEXCOORD_0").Number(first + 2);
        }
        // primitive.indices is the place of a span in document.indexSpans, not an offset. With
        // seven vertex accessors, span 1 is accessor 8.
        json.Key("indices").Number(numbering.firstIndexAccessor + primitive.indices);
        json.Key("material").Number(primitive.material);
        if (primitive.aci || primitive.layer) {
            json.Key("extras");
            JsonObject extras(json);
            WriteDrawingExtras(json, primitive.aci, primitive.layer);
        }
    }
}

// The offset counts from the start of the view, not of the buffer. Bounds are passed for positions
// alone, where glTF demands min and max.
void WriteAccessor(JsonWriter& json, std::size_t view, std::size_t offset, int componentType, std::size_t count,
                   const char* type, const VertexSet* bounds) {
    JsonObject accessor(json);
    json.Key("bufferView").Number(view);
    json.Key("byteOffset").Number(offset);
    json.Key("componentType").Number(componentType);
    json.Key("count").Number(count);
    json.Key("type").String(type);
    if (bounds) {
        json.Key("min").Numbers(bounds->min);
        json.Key("max").Numbers(bounds->max);
    }
}

void WriteAccessors(JsonWriter& json, const Document& document, const Numbering& numbering) {
    constexpr int kFloat = 5126;
    constexpr int kUnsignedInt = 5125;
    json.Key("accessors");
    JsonArray accessors(json);
    for (const VertexSet& set : document.vertexSets) {
        const std::size_t stride = set.textured ? GeometryBuffer::kTexturedVertexBytes : GeometryBuffer::kVertexBytes;
        // The optionals are followed without a test: a set relies on its kind of vertex having
        // bytes in the buffer, or its view would have no number.
        const std::size_t view = set.textured ? *numbering.texturedView : *numbering.vertexView;
        // firstVertex counts among vertices of the same kind, since plain and textured ones lie in
        // separate views. Within a vertex the normal starts 12 bytes in, after three floats, and
        // the texture coordinates 24 bytes in.
        const std::size_t vertices = set.firstVertex * stride;
        WriteAccessor(json, view, vertices, kFloat, set.vertexCount, "VEC3", &set);
        WriteAccessor(json, view, vertices + 3 * sizeof(float), kFloat, set.vertexCount, "VEC3", nullptr);
        if (set.textured) WriteAccessor(json, view, vertices + 6 * sizeof(float), kFloat, set.vertexCount, "VEC2", nullptr);
    }
    for (const IndexSpan& span : document.indexSpans) {
        // Spans count in indices of four bytes each, so a span that starts at index 6 has byte
        // offset 24.
        WriteAccessor(json, *numbering.indexView, span.first * sizeof(std::uint32_t), kUnsignedInt, span.count,
                      "SCALAR", nullptr);
    }
}

// Stride and target are given for what the buffer view holds: vertices have both, indices a target
// alone, images neither.
void WriteView(JsonWriter& json, std::size_t offset, std::size_t length, std::optional<std::size_t> stride,
               std::optional<int> target) {
    JsonObject view(json);
    json.Key("buffer").Number(0);
    json.Key("byteOffset").Number(offset);
    json.Key("byteLength").Number(length);
    if (stride) json.Key("byteStride").Number(*stride);
    if (target) json.Key("target").Number(*target);
}

// The buffer holds the vertices, the indices, the textured vertices and then the images.
void WriteBufferViews(JsonWriter& json, const Document& document, ImagePlace images) {
    constexpr int kVertexData = 34962;
    constexpr int kIndexData = 34963;
    const GeometryBuffer& buffer = document.buffer;
    json.Key("bufferViews");
    JsonArray views(json);
    std::size_t offset = 0;
    if (buffer.VertexBytes() > 0) WriteView(json, offset, buffer.VertexBytes(), GeometryBuffer::kVertexBytes, kVertexData);
    // Added even when the view was left out, as it is then zero. The offset thus keeps to the
    // order of the bytes in the buffer.
    offset += buffer.VertexBytes();
    if (buffer.IndexBytes() > 0) WriteView(json, offset, buffer.IndexBytes(), std::nullopt, kIndexData);
    offset += buffer.IndexBytes();
    if (buffer.TexturedVertexBytes() > 0) {
        WriteView(json, offset, buffer.TexturedVertexBytes(), GeometryBuffer::kTexturedVertexBytes, kVertexData);
    }
    offset += buffer.TexturedVertexBytes();
    // Images kept elsewhere get no view, and Numbering's firstImageView then goes unused.
    if (images != ImagePlace::InBuffer) return;
    for (const ImageFile& image : document.images) {
        // Images follow one another without a gap: after 1000 bytes of geometry, images of 100 and
        // 50 bytes start at 1000 and 1100.
        WriteView(json, offset, image.bytes.size(), std::nullopt, std::nullopt);
        offset += image.bytes.size();
    }
}

// One texture per image, each repeating its tiles.
void WriteTextures(JsonWriter& json, const Document& document, const Numbering& numbering, ImagePlace place) {
    constexpr int kRepeat = 10497;
    {
        json.Key("images");
        JsonArray images(json);
        for (std::size_t i = 0; i < document.images.size(); ++i) {
            const ImageFile& image = document.images[i];
            JsonObject object(json);
            if (place == ImagePlace::InBuffer) {
                json.Key("bufferView").Number(numbering.firstImageView + i);
                json.Key("mimeType").String(MimeTypeOf(image.kind));
                continue;
            }
            // The image goes into the text as the text reaches it, never held as base64.
            const std::string start = std::string("data:") + MimeTypeOf(image.kind) + ";base64,";
            // Add is skipped for an image without bytes, but Finish still runs to end the base64.
            // A failure of either goes back to the writer as false.
            json.Key("uri").StreamedString(start, [&image](const ByteSink& out) {
                Base64Writer base64(out);
                return (image.bytes.empty() || base64.Add(image.bytes.data(), image.bytes.size())) && base64.Finish();
            });
        }
    }
    {
        json.Key("samplers");
        JsonArray samplers(json);
        // A single sampler serves all textures, which is why each of them names sampler 0.
        JsonObject sampler(json);
        json.Key("wrapS").Number(kRepeat);
        json.Key("wrapT").Number(kRepeat);
    }
    json.Key("textures");
    JsonArray textures(json);
    for (std::size_t i = 0; i < document.images.size(); ++i) {
        JsonObject texture(json);
        json.Key("sampler").Number(0);
        // Texture i shows image i, so a texture's number is also that of its image.
        json.Key("source").Number(i);
    }
}

}  // namespace

// Has to agree with the views WriteBufferViews lays out: images count towards the length only when
// they lie in the buffer.
std::size_t BufferBytes(const Document& document, ImagePlace images) {
    return document.GeometryBytes() + (images == ImagePlace::InBuffer ? document.ImageBytes() : 0);
}

// bufferMembers is called while the buffer object is still open, right after byteLength, so what
// it writes becomes members of that object. It is not called for a document without meshes, which
// has no buffer.
void WriteJson(const Document& document, JsonWriter& json, ImagePlace images,
               const std::function<void(JsonWriter&)>& bufferMembers) {
    const Numbering numbering(document);
    JsonObject root(json);
    {
        json.Key("asset");
        JsonObject asset(json);
        json.Key("version").String("2.0");
        json.Key("generator").String("Chromabind");
    }
    json.Key("scene").Number(0);
    {
        json.Key("scenes");
        JsonArray scenes(json);
        JsonObject scene(json);
        // The scene names node 0 alone, so the root must come first in document.nodes and the
        // other nodes must hang below it to be shown.
        json.Key("nodes").Numbers(std::vector<std::size_t>{0});
    }
    {
        json.Key("nodes");
        JsonArray nodes(json);
        for (const DocumentNode& node : document.nodes) WriteNode(json, node);
    }
    // Without meshes the arrays below would be empty, which glTF forbids. The return still closes
    // the root object, as its guard goes out of scope.
    if (document.meshes.empty()) return;
    {
        json.Key("meshes");
        JsonArray meshes(json);
        for (const DocumentMesh& mesh : document.meshes) WriteMesh(json, document, numbering, mesh);
    }
    json.Key("materials");
    // Must write exactly one value, the one the key before it waits for. The materials are
    // followed without a test, so a document with meshes needs them set.
    document.materials->Write(json);
    if (!document.images.empty()) WriteTextures(json, document, numbering, images);
    WriteAccessors(json, document, numbering);
    WriteBufferViews(json, document, images);
    json.Key("buffers");
    JsonArray buffers(json);
    JsonObject buffer(json);
    json.Key("byteLength").Number(BufferBytes(document, images));
    bufferMembers(json);
}

}  // namespace gltf
