#include "gltf/FlatMesh.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "gltf/Polygon.h"

namespace gltf {
namespace {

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
            return "face vertex index " + std::to_string(index) + " past the mesh's " +
                   std::to_string(vertices) + " vertices";
        }
    }
    return {};
}

// Writes one mesh's corners into space reserved in the buffer for all of its faces.
class FaceWriter {
public:
    FaceWriter(const scene::Mesh& mesh, const scene::Transform* place, MeshBuffer& buffer,
               MeshArrays& arrays)
        : mesh_(mesh), place_(place), buffer_(buffer), arrays_(arrays) {
        capacity_ = mesh.faceIndices.size();
        arrays_.firstVector = buffer.vectors.size() / 3;
        arrays_.firstIndex = buffer.indices.size();
        buffer.vectors.resize(buffer.vectors.size() + 6 * capacity_);
        positions_ = 3 * arrays_.firstVector;
        normals_ = positions_ + 3 * capacity_;
    }

    void Write() {
        std::size_t next = 0;
        for (std::uint32_t size : mesh_.faceSizes) {
            WriteFace(next, size);
            next += size;
        }
        Close();
    }

private:
    void WriteFace(std::size_t first, std::uint32_t size) {
        if (size < 3) return;
        if (size == 3) {
            WriteTriangle(first);
            return;
        }
        corners_.clear();
        for (std::size_t i = first; i < first + size; ++i) corners_.push_back(Corner(mesh_.faceIndices[i]));
        Point normal{};
        if (!FaceNormal(corners_, normal)) return;
        // Points past the float range would make the file unreadable: the face is dropped.
        for (const Point& corner : corners_) {
            if (!FitsFloats(corner)) return;
        }
        const std::size_t start = buffer_.indices.size();
        Triangulate(corners_, normal, scratch_, buffer_.indices);
        if (buffer_.indices.size() == start) return;
        const auto base = static_cast<std::uint32_t>(arrays_.vertexCount);
        for (std::size_t i = start; i < buffer_.indices.size(); ++i) buffer_.indices[i] += base;
        for (const Point& corner : corners_) AddVertex(corner, normal);
    }

    // Most faces are triangles: they take a shorter way.
    void WriteTriangle(std::size_t first) {
        const Point a = Corner(mesh_.faceIndices[first]);
        const Point b = Corner(mesh_.faceIndices[first + 1]);
        const Point c = Corner(mesh_.faceIndices[first + 2]);
        Point normal{};
        if (!TriangleNormal(a, b, c, normal) || !FitsFloats(a) || !FitsFloats(b) || !FitsFloats(c)) return;
        const auto base = static_cast<std::uint32_t>(arrays_.vertexCount);
        buffer_.indices.push_back(base);
        buffer_.indices.push_back(base + 1);
        buffer_.indices.push_back(base + 2);
        AddVertex(a, normal);
        AddVertex(b, normal);
        AddVertex(c, normal);
    }

    Point Corner(std::uint32_t index) const {
        const double* p = &mesh_.positions[3 * static_cast<std::size_t>(index)];
        const Point point{p[0], p[1], p[2]};
        return place_ ? place_->Apply(point) : point;
    }

    static bool FitsFloats(const Point& point) {
        constexpr double kLargest = std::numeric_limits<float>::max();
        return std::fabs(point[0]) <= kLargest && std::fabs(point[1]) <= kLargest &&
               std::fabs(point[2]) <= kLargest;
    }

    void AddVertex(const Point& corner, const Point& normal) {
        float* position = &buffer_.vectors[positions_ + 3 * arrays_.vertexCount];
        float* direction = &buffer_.vectors[normals_ + 3 * arrays_.vertexCount];
        for (std::size_t k = 0; k < 3; ++k) {
            position[k] = static_cast<float>(corner[k]);
            direction[k] = static_cast<float>(normal[k]);
        }
        ++arrays_.vertexCount;
    }

    void TakeBounds() {
        std::array<float, 3> low, high;
        low.fill(std::numeric_limits<float>::infinity());
        high.fill(-std::numeric_limits<float>::infinity());
        const float* position = buffer_.vectors.data() + positions_;
        for (std::size_t i = 0; i < arrays_.vertexCount; ++i, position += 3) {
            for (std::size_t k = 0; k < 3; ++k) {
                low[k] = std::min(low[k], position[k]);
                high[k] = std::max(high[k], position[k]);
            }
        }
        arrays_.min = low;
        arrays_.max = high;
    }

    // Moves the normals down to the positions' end and gives back the space of faces
    // that were left out.
    void Close() {
        const std::size_t count = 3 * arrays_.vertexCount;
        if (arrays_.vertexCount < capacity_) std::copy(buffer_.vectors.begin() + static_cast<std::ptrdiff_t>(normals_),
                  buffer_.vectors.begin() + static_cast<std::ptrdiff_t>(normals_ + count),
                  buffer_.vectors.begin() + static_cast<std::ptrdiff_t>(positions_ + count));
        buffer_.vectors.resize(positions_ + 2 * count);
        arrays_.indexCount = buffer_.indices.size() - arrays_.firstIndex;
        TakeBounds();
    }

    const scene::Mesh& mesh_;
    const scene::Transform* place_;
    MeshBuffer& buffer_;
    MeshArrays& arrays_;
    std::size_t capacity_ = 0;
    std::size_t positions_ = 0;
    std::size_t normals_ = 0;
    std::vector<Point> corners_;
    TriangulationScratch scratch_;
};

}  // namespace

void ReserveFlatMeshes(const std::vector<const scene::Mesh*>& meshes, MeshBuffer& buffer) {
    std::size_t corners = 0, triangles = 0;
    for (const scene::Mesh* mesh : meshes) {
        corners += mesh->faceIndices.size();
        // A polygon of n corners gives n - 2 triangles at the most.
        triangles += mesh->faceIndices.size() - std::min(mesh->faceIndices.size(), 2 * mesh->faceSizes.size());
    }
    buffer.vectors.reserve(buffer.vectors.size() + 6 * corners);
    buffer.indices.reserve(buffer.indices.size() + 3 * triangles);
}

std::string AppendFlatMesh(const scene::Mesh& mesh, const scene::Transform* place,
                           MeshBuffer& buffer, MeshArrays& arrays) {
    arrays = MeshArrays{};
    std::string error = CheckFaces(mesh);
    if (!error.empty()) return error;
    FaceWriter(mesh, place, buffer, arrays).Write();
    return {};
}

}  // namespace gltf
