// The document's JSON, written in one pass in the order a reader meets it.
#include <cstdint>

#include "gltf/Document.h"
#include "text/Hex.h"

namespace gltf {
namespace {

bool IsTranslation(const scene::Transform& t) {
    scene::Transform linear = t;
    linear.m[12] = linear.m[13] = linear.m[14] = 0;
    return linear.IsIdentity();
}

void WriteDrawingExtras(JsonWriter& json, const std::optional<int>& aci, const std::string* layer) {
    if (aci) json.Key("aci").Number(*aci);
    if (layer) json.Key("layer").String(*layer);
}

void WriteExtras(JsonWriter& json, const DocumentNode& node) {
    const scene::DrawingOrigin* origin =
        node.withOrigin && node.source->Detail() && node.source->Detail()->origin ? &*node.source->Detail()->origin
                                                                                  : nullptr;
    if (!origin && !node.unshownMaterial && !node.aci && !node.layer) return;
    json.Key("extras");
    JsonObject extras(json);
    if (node.unshownMaterial) json.Key("material").String(node.unshownMaterial);
    if (origin) {
        json.Key("aci").Number(origin->aci);
        json.Key("layer").String(origin->layer);
        json.Key("handle").String(origin->handle);
        if (origin->trueColor) json.Key("trueColor").String(text::HexColour(*origin->trueColor));
    }
    WriteDrawingExtras(json, node.aci, node.layer);
}

void WriteNode(JsonWriter& json, const DocumentNode& node) {
    JsonObject object(json);
    const std::string& name = node.source ? node.source->Name() : node.name;
    if (!name.empty()) json.Key("name").String(name);
    if (node.matrix) {
        if (IsTranslation(*node.matrix)) {
            const double offset[] = {node.matrix->m[12], node.matrix->m[13], node.matrix->m[14]};
            json.Key("translation").Numbers(offset);
        } else {
            json.Key("matrix").Numbers(node.matrix->m);
        }
    }
    if (!node.children.empty()) json.Key("children").Numbers(node.children);
    if (node.mesh) json.Key("mesh").Number(*node.mesh);
    WriteExtras(json, node);
}

void WriteMesh(JsonWriter& json, const Document& document, const DocumentMesh& mesh) {
    JsonObject object(json);
    if (!mesh.name.empty()) json.Key("name").String(mesh.name);
    json.Key("primitives");
    JsonArray primitives(json);
    for (const DocumentPrimitive& primitive : mesh.primitives) {
        JsonObject object(json);
        {
            json.Key("attributes");
            JsonObject attributes(json);
            json.Key("POSITION").Number(2 * primitive.vertices);
            json.Key("NORMAL").Number(2 * primitive.vertices + 1);
        }
        json.Key("indices").Number(2 * document.vertexSets.size() + primitive.indices);
        json.Key("material").Number(primitive.material);
        if (primitive.aci || primitive.layer) {
            json.Key("extras");
            JsonObject extras(json);
            WriteDrawingExtras(json, primitive.aci, primitive.layer);
        }
    }
}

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

void WriteAccessors(JsonWriter& json, const Document& document) {
    constexpr int kFloat = 5126;
    constexpr int kUnsignedInt = 5125;
    json.Key("accessors");
    JsonArray accessors(json);
    for (const VertexSet& set : document.vertexSets) {
        const std::size_t vertices = set.firstVertex * GeometryBuffer::kVertexBytes;
        WriteAccessor(json, 0, vertices, kFloat, set.vertexCount, "VEC3", &set);
        WriteAccessor(json, 0, vertices + 3 * sizeof(float), kFloat, set.vertexCount, "VEC3", nullptr);
    }
    for (const IndexSpan& span : document.indexSpans) {
        WriteAccessor(json, 1, span.first * sizeof(std::uint32_t), kUnsignedInt, span.count, "SCALAR", nullptr);
    }
}

void WriteBufferViews(JsonWriter& json, const Document& document) {
    json.Key("bufferViews");
    JsonArray views(json);
    {
        // Each vertex holds its position and then its normal.
        JsonObject vertices(json);
        json.Key("buffer").Number(0);
        json.Key("byteOffset").Number(0);
        json.Key("byteLength").Number(document.buffer.VertexBytes());
        json.Key("byteStride").Number(GeometryBuffer::kVertexBytes);
        json.Key("target").Number(34962);  // vertex data
    }
    JsonObject indices(json);
    json.Key("buffer").Number(0);
    json.Key("byteOffset").Number(document.buffer.VertexBytes());
    json.Key("byteLength").Number(document.buffer.IndexBytes());
    json.Key("target").Number(34963);  // vertex indices
}

}  // namespace

void WriteJson(const Document& document, JsonWriter& json, const std::function<void(JsonWriter&)>& bufferMembers) {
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
        json.Key("nodes").Numbers(std::vector<std::size_t>{0});
    }
    {
        json.Key("nodes");
        JsonArray nodes(json);
        for (const DocumentNode& node : document.nodes) WriteNode(json, node);
    }
    if (document.meshes.empty()) return;
    {
        json.Key("meshes");
        JsonArray meshes(json);
        for (const DocumentMesh& mesh : document.meshes) WriteMesh(json, document, mesh);
    }
    json.Key("materials");
    document.materials->Write(json);
    WriteAccessors(json, document);
    WriteBufferViews(json, document);
    json.Key("buffers");
    JsonArray buffers(json);
    JsonObject buffer(json);
    json.Key("byteLength").Number(document.BufferBytes());
    bufferMembers(json);
}

}  // namespace gltf
