// Any bytes as a DXF drawing: a clear error, or a scene whose meshes index their own
// vertices, whose nodes carry a colour number the palette has, and that can be written
// as a scene file and, in every merge mode, as glTF (or is refused only for a node
// placed beyond the file's numbers).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "aci/AciFilter.h"
#include "dxf/DrawingFile.h"
#include "gltf/GltfFile.h"
#include "scenejson/SceneFile.h"

namespace {

// Aborts so that the fuzzer keeps the input as a crash. The detail is printed by its length, as a
// string_view need not end in a zero byte.
void Require(bool holds, const char* what, std::string_view detail = {}) {
    if (holds) return;
    std::fprintf(stderr, "broken: %s %.*s\n", what, static_cast<int>(detail.size()), detail.data());
    std::abort();
}

// Adds up the face sizes and holds the sum against the index list, so walking the faces by their
// sizes neither runs past the indices nor leaves some over.
void CheckMesh(const scene::Mesh& mesh, std::string_view name) {
    std::size_t indices = 0;
    for (const std::uint32_t size : mesh.faceSizes) {
        Require(size >= 3, "a face has three vertices or more", name);
        indices += size;
    }
    Require(indices == mesh.faceIndices.size(), "the face sizes add up to the indices", name);
    Require(mesh.positions.size() % 3 == 0, "positions come in threes", name);
    for (const std::uint32_t index : mesh.faceIndices) {
        Require(index < mesh.VertexCount(), "an index names a vertex", name);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    dxf::ReadOptions options;
    // The limits bound the time and memory of one input: a few bytes of nested inserts can place a
    // block a great many times.
    options.maxNodes = 100'000;
    options.maxVertices = 1'000'000;
    options.maxPlacedEntities = 1'000'000;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const dxf::DrawingReadResult read = dxf::ReadDrawingText(bytes, "fuzz.dxf", options);
    if (!read) {
        const std::string text = read.error.Text();
        Require(read.error.kind != dxf::ErrorKind::None && !read.error.detail.empty(),
                "an error has a kind and says what is wrong", text);
        // rfind from position 0 can match only at the start, so this asks whether the text begins
        // with the file's name.
        Require(text.rfind("fuzz.dxf: ", 0) == 0, "an error names the file", text);
        return 0;
    }
    for (std::size_t i = 0; i < read.scene->NodeCount(); ++i) {
        const scene::Node& node = read.scene->NodeAt(i);
        const scene::NodeDetail* detail = node.Detail();
        // A node without an object, such as a group, has no mesh or colour to check.
        if (!node.HasObject()) continue;
        Require(detail != nullptr && detail->mesh && detail->origin, "geometry has a mesh and an origin", node.Name());
        CheckMesh(*detail->mesh, node.Name());
        const int aci = detail->origin->aci;
        // 0 (BYBLOCK) and 256 (BYLAYER) are not colours, so the reader must have resolved them by
        // now. The lookup of the palette entry below relies on this range.
        Require(aci >= 1 && aci <= 255, "the colour number is a palette number", node.Name());
        Require(node.Wire() == static_cast<PackedColor>(AciFilter::Entry(aci).filteredPacked),
                "the wire colour is the number's", node.Name());
    }
    const scenejson::SceneTextResult written = scenejson::WriteSceneText(*read.scene);
    Require(static_cast<bool>(written), "the scene can be written", written.error.Text());
    for (const gltf::Merge merge : {gltf::Merge::Layer, gltf::Merge::Material, gltf::Merge::None}) {
        gltf::WriteOptions options;
        options.merge = merge;
        // The parity of the size chooses between flat and smoothed normals, so no byte of the
        // drawing is spent on the setting.
        options.smoothDegrees = size % 2 == 0 ? 0 : 40;
        const gltf::GltfBytes glb = gltf::WriteGltfBytes(*read.scene, gltf::Container::Binary, options);
        const std::string& place = glb.error.place;
        // The one refusal let through is a content error whose place ends in ".transform". That
        // ending has 10 characters; asking for more than 10 keeps the subtraction from wrapping
        // below zero and wants a node's path before it.
        Require(glb || (glb.error.kind == files::FileErrorKind::Content && place.size() > 10 &&
                        place.compare(place.size() - 10, 10, ".transform") == 0),
                "the scene can be written as glTF", glb.error.Text());
    }
    return 0;
}
