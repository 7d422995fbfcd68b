#pragma once
// A scene as a glTF document: the nodes, meshes and materials the file states, and the
// binary data they describe. It refers to the scene's nodes and texts, so the scene must
// outlive it.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "gltf/Geometry.h"
#include "gltf/ImageFile.h"
#include "gltf/JsonWriter.h"
#include "gltf/MaterialTable.h"
#include "gltf/WriteOptions.h"
#include "files/FileError.h"
#include "scene/Boxed.h"
#include "scene/Scene.h"

namespace gltf {

struct DocumentPrimitive {
    std::size_t vertices;  // in vertexSets
    std::size_t indices;   // in indexSpans
    std::size_t material;
    // Where the faces came from in a drawing, when the node does not say it for all of
    // its primitives.
    std::optional<int> aci;
    const std::string* layer = nullptr;
};

struct DocumentMesh {
    std::string name;
    std::vector<DocumentPrimitive> primitives;
};

struct DocumentNode {
    // Its name and, for a node of its own, where it came from in a drawing; none for a
    // node that merges many.
    const scene::Node* source = nullptr;
    std::string name;  // when there is no source
    scene::Boxed<scene::Transform> matrix;  // none for the identity
    std::vector<std::size_t> children;
    std::optional<std::size_t> mesh;
    // What every primitive of a merged node has in common.
    std::optional<int> aci;
    const std::string* layer = nullptr;
    // The node's own material when it has no mesh to show it.
    const char* unshownMaterial = nullptr;
    bool withOrigin = false;  // the source's drawing origin goes into its extras
};

struct Document {
    // Where the data and any large text of the file are kept until it is written.
    explicit Document(Storage storage = Storage::Memory) : buffer(storage), storage(storage) {}

    std::vector<DocumentNode> nodes;  // the first one is the root
    std::vector<DocumentMesh> meshes;
    std::optional<MaterialTable> materials;
    // Accessors: positions and normals of each vertex set, then the indices of each span.
    std::vector<VertexSet> vertexSets;
    std::vector<IndexSpan> indexSpans;
    GeometryBuffer buffer;
    Storage storage;
    std::vector<ImageFile> images;  // of materials->ImageFiles(), read

    std::size_t GeometryBytes() const {
        return buffer.VertexBytes() + buffer.IndexBytes() + buffer.TexturedVertexBytes();
    }
    std::size_t ImageBytes() const {
        std::size_t bytes = 0;
        for (const ImageFile& image : images) bytes += image.bytes.size();
        return bytes;
    }
};

// Where the images go: after the geometry in the buffer (.glb), or each a data URI of
// its own (.gltf, whose buffer is one already).
enum class ImagePlace { InBuffer, DataUri };

// None on success; an encoding error for a text that is not valid UTF-8, a content error
// for a mesh that refers to vertices it lacks or a transform past the range of the
// file's numbers, each with its place ("root.children[1].name"); a read error for a
// texture's image that cannot be read; a write error when the data could not be kept
// in a scratch file. The document must be new.
files::FileError BuildDocument(const scene::Scene& scene, const WriteOptions& options, Document& document);

// The document's JSON text. bufferMembers adds what the container puts into the buffer's
// object after its length (the embedded container's data); it is called only when the
// document has data.
void WriteJson(const Document& document, JsonWriter& json, ImagePlace images,
               const std::function<void(JsonWriter&)>& bufferMembers);

// The bytes of the buffer: the document's geometry, and its images when they go there.
std::size_t BufferBytes(const Document& document, ImagePlace images);

}  // namespace gltf
