#pragma once
// The vertex and index data of a file: the faces of one or more meshes triangulated into
// one set of accessors, each vertex shared by every triangle that has it with the same
// normal, normals flat or smoothed where faces meet at a shallow angle.
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "gltf/BoxProjection.h"
#include "gltf/Polygon.h"
#include "gltf/Spool.h"
#include "scene/NodeDetail.h"

namespace gltf {

// How a textured piece gets its texture coordinates: from where the drawing has its
// points, so that a face has the same coordinates however the file places it.
struct UvMapping {
    const scene::Transform* drawing = nullptr;  // none: the mesh's points are the drawing's
    double metresPerUnit = 1;
    TileSize tile;
};

// A mesh placed into the coordinates of the node that shows it. A merged layer has a
// piece per entity: the transforms are the caller's, to keep pieces small.
struct Piece {
    const scene::Mesh* mesh;
    const scene::Transform* place;     // none: where the mesh has its points
    const UvMapping* uv = nullptr;     // none: no texture shows on it
};

// The pieces of a vertex set, handed out one at a time in order, so that a merged layer
// needs no list of them; a piece may be asked for more than once.
struct PieceList {
    std::size_t count = 0;
    bool textured = false;  // some piece has a texture
    std::function<Piece(std::size_t)> at;
};

// Triangles of one vertex set: where their indices lie in the buffer.
struct IndexSpan {
    std::size_t first = 0;
    std::size_t count = 0;  // 0: no face could be written
};

// The vertices of one or more meshes, shared by every primitive drawn from them.
struct VertexSet {
    // Textured vertices hold texture coordinates after their normal, in a buffer view of
    // their own, so that untextured ones stay as small as they were.
    bool textured = false;
    std::size_t firstVertex = 0;  // position and normal (and u, v), side by side
    std::size_t vertexCount = 0;  // 0: no face could be written
    // Over the positions as written, as the file must state them.
    std::array<float, 3> min{};
    std::array<float, 3> max{};
    std::vector<IndexSpan> pieces;  // the triangles of each piece, in order
};

struct Shading {
    // Points are written as scale * (point - origin): near the node's origin, so that a
    // drawing far from its own origin keeps its digits, and in the file's unit.
    Point origin{0, 0, 0};
    double scale = 1;
    double smoothDegrees = 0;
};

// The box around the points of pieces that a file can hold (finite, within float range).
class Box {
public:
    void Add(const Piece& piece);
    // The origin when it holds no point.
    Point Centre() const;

private:
    Point low_{};
    Point high_{};
    bool any_ = false;
};

Point BoxCentre(const std::vector<Piece>& pieces);

class GeometryBuffer {
public:
    static constexpr std::size_t kVertexBytes = 6 * sizeof(float);
    static constexpr std::size_t kTexturedVertexBytes = 8 * sizeof(float);

    explicit GeometryBuffer(Storage storage = Storage::Memory)
        : vertices_(storage), textured_(storage), indices_(storage) {}

    // The meshes must index their own vertices. Faces without area, or with a point the
    // file cannot hold, are left out.
    VertexSet Add(const PieceList& pieces, const Shading& shading);
    // The triangles of these pieces of the set (in ascending order) in one span: theirs
    // when they follow each other, else a copy.
    IndexSpan Gather(const VertexSet& set, const std::vector<std::uint32_t>& pieces);

    // The data, in the order the file's buffer has it.
    const Spool& Vertices() const { return vertices_; }
    const Spool& Indices() const { return indices_; }
    const Spool& TexturedVertices() const { return textured_; }
    std::size_t VertexBytes() const { return static_cast<std::size_t>(vertices_.Size()); }
    std::size_t IndexBytes() const { return static_cast<std::size_t>(indices_.Size()); }
    std::size_t TexturedVertexBytes() const { return static_cast<std::size_t>(textured_.Size()); }
    // The errno of a scratch file that failed; 0 when all the data is kept.
    int Failure() const;

private:
    Spool vertices_;
    Spool textured_;
    Spool indices_;
    // The welding table's memory, and the vertices it holds, kept from one set to the next.
    std::vector<std::uint64_t> slots_;
    std::vector<float> window_;
    std::vector<std::uint32_t> copied_;  // indices read back to be copied
};

}  // namespace gltf
