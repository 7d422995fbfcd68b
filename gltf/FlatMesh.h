#pragma once
// Meshes as a glTF buffer holds them: flat shaded, so every face has corners of its own
// that carry its normal. The triangles are taken when a mesh is added; its vertices are
// made again while the file is written, a block at a time, so that a scene's vertex
// data is never held in memory whole.
#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "gltf/BoxProjection.h"
#include "scene/NodeDetail.h"

namespace gltf {

// How a textured mesh's faces get texture coordinates: the mesh's points into the
// drawing's coordinates, their unit in metres, and the tile of the texture.
struct UvMapping {
    scene::Transform toDrawing;
    double metresPerUnit = 1.0;
    TileSize tile;
};

// Where one mesh lies in the buffer.
struct MeshArrays {
    std::size_t firstVertex = 0;  // position and normal, side by side
    std::size_t vertexCount = 0;
    std::size_t firstIndex = 0;
    std::size_t indexCount = 0;
    // Texture coordinates, one pair a vertex, when the mesh was added with a mapping.
    bool hasUvs = false;
    std::size_t firstUv = 0;
    // Over the positions as written, as the file must state them.
    std::array<float, 3> min{};
    std::array<float, 3> max{};
};

// Every mesh of a document: the triangles, and what is needed to make the vertices.
class MeshBuffer {
public:
    static constexpr std::size_t kVertexBytes = 6 * sizeof(float);

    // Adds the triangles of mesh, its points first mapped by place when there is one.
    // Degenerate faces are left out; indexCount is 0 when none was left. The mesh must
    // outlive the buffer. Empty on success, otherwise why the mesh cannot be written (a
    // face index past the vertices).
    std::string Add(const scene::Mesh& mesh, const std::optional<scene::Transform>& place, MeshArrays& arrays,
                    const std::optional<UvMapping>& uvs = std::nullopt);

    std::size_t VertexBytes() const { return vertexCount_ * kVertexBytes; }
    const std::vector<std::uint32_t>& Indices() const { return indices_; }
    // u, v of each vertex of the meshes added with a mapping, in their order.
    const std::vector<float>& Uvs() const { return uvs_; }

    // Hands the vertices of every mesh, in order, to write in blocks; false when write
    // refused one.
    bool WriteVertices(const std::function<bool(const void* data, std::size_t size)>& write) const;

private:
    friend class FaceTaker;
    struct Placed {
        const scene::Mesh* mesh;
        const scene::Transform* place;
        std::size_t firstFace;  // in kept_
    };

    std::vector<Placed> meshes_;
    std::deque<scene::Transform> places_;
    std::vector<std::uint32_t> indices_;
    // Per face of every mesh: whether it is written; and the normal of each one that is.
    std::vector<bool> kept_;
    std::vector<float> normals_;
    std::vector<float> uvs_;
    std::size_t vertexCount_ = 0;
};

}  // namespace gltf
