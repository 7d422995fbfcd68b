#pragma once
// Meshes as a glTF buffer holds them: flat shaded, so every face has corners of its own
// that carry its normal.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "scene/NodeDetail.h"

namespace gltf {

// The binary data of all meshes of a document: three floats per position or normal,
// and the triangles' vertex indices.
struct MeshBuffer {
    std::vector<float> vectors;
    std::vector<std::uint32_t> indices;
};

// Where one mesh lies in a MeshBuffer.
struct MeshArrays {
    std::size_t firstVector = 0;  // vertexCount positions, then as many normals
    std::size_t vertexCount = 0;
    std::size_t firstIndex = 0;
    std::size_t indexCount = 0;
    // Over the positions as written, as the file must state them.
    std::array<float, 3> min{};
    std::array<float, 3> max{};
};

// Room for these meshes, so that appending them one by one copies nothing.
void ReserveFlatMeshes(const std::vector<const scene::Mesh*>& meshes, MeshBuffer& buffer);

// Appends the triangles of mesh, its points first mapped by place when there is one.
// Degenerate faces are left out; indexCount is 0 when none was left. Empty on success,
// otherwise why the mesh cannot be written (a face index past the vertices).
std::string AppendFlatMesh(const scene::Mesh& mesh, const scene::Transform* place,
                           MeshBuffer& buffer, MeshArrays& arrays);

}  // namespace gltf
