/*
 * Packs each mesh into one piece of page memory and checks meshes for faults in their lists. A
 * piece holds the counts, then the positions, the face indices and the face sizes. A mesh that is
 * a single polygon over its vertices in order stores no indices or sizes, only a mark.
 * FindMeshProblem applies the same checks to packed meshes and to loose MeshData.
 */
#include "scene/Mesh.h"

#include <array>
#include <cstddef>
#include <cstring>
#include <new>
#include <type_traits>

namespace scene {
namespace {

// Adding or reordering fields of Mesh shifts these offsets, so the layout and the code that finds
// the lists must change together.
static_assert(std::is_standard_layout_v<Mesh> && offsetof(Mesh, faceIndices) == sizeof(std::uint32_t) &&
                  offsetof(Mesh, faceSizes) == 2 * sizeof(std::uint32_t),
              "a mesh's lists find it from their place among its counts");
static_assert(sizeof(Mesh) <= 16 && alignof(double) <= Pages::kAlignment, "the positions start behind the counts");

// With an alignment of 8, for example, 20 bytes become (20 + 7) / 8 * 8 = 24.
constexpr std::size_t RoundUp(std::size_t bytes) { return (bytes + Pages::kAlignment - 1) / Pages::kAlignment * Pages::kAlignment; }

// The one polygon over every vertex in order, as most drawing entities are.
bool IsOnePolygon(const MeshData& data, std::size_t most) {
    const std::size_t corners = data.faceIndices.size();
    // A square with sizes {4}, indices 0, 1, 2, 3 and 12 position numbers qualifies; the same
    // square with indices 3, 2, 1, 0 is stored in full. The limit is the length of kCounted.
    if (data.faceSizes.size() != 1 || data.faceSizes[0] != corners || corners > most) return false;
    if (data.positions.size() != 3 * corners) return false;
    for (std::uint32_t i = 0; i < corners; ++i) {
        if (data.faceIndices[i] != i) return false;
    }
    return true;
}

// Stops at the first problem and gives its place as a path, such as ".faces[0][2]" for the third
// corner of the first face. place and text stay untouched when there is none.
template <typename MeshLike>
bool FindProblem(const MeshLike& mesh, std::string& place, std::string& text) {
    if (mesh.positions.size() % 3 != 0) {
        place = ".positions";
        text = "expected x, y, z for each vertex: a multiple of 3 numbers";
        return true;
    }
    const std::size_t vertices = mesh.VertexCount();
    // Runs through faceIndices across all faces, since the faces' corners lie there one after
    // another.
    std::size_t next = 0;
    for (std::size_t face = 0; face < mesh.faceSizes.size(); ++face) {
        const std::string facePlace = ".faces[" + std::to_string(face) + "]";
        // Must come before the corner loop, which reads faceIndices without a bound of its own.
        // With sizes {3, 4} and 6 indices, face 1 starts at 3 and 3 + 4 > 6, so it is reported.
        if (mesh.faceSizes[face] < 3 || next + mesh.faceSizes[face] > mesh.faceIndices.size()) {
            place = facePlace;
            text = "expected 3 or more vertex indices";
            return true;
        }
        for (std::uint32_t k = 0; k < mesh.faceSizes[face]; ++k, ++next) {
            if (mesh.faceIndices[next] < vertices) continue;
            place = facePlace + "[" + std::to_string(k) + "]";
            text = "vertex " + std::to_string(mesh.faceIndices[next]) + " is not one of the " +
                   std::to_string(vertices) + " positions";
            return true;
        }
    }
    return false;
}

template <typename T>
void CopyInto(T* to, const std::vector<T>& from) {
    // An empty vector may have a null data pointer, which memcpy does not allow even for zero
    // bytes.
    if (!from.empty()) std::memcpy(to, from.data(), from.size() * sizeof(T));
}

constexpr std::array<std::uint32_t, 256> Counted() {
    std::array<std::uint32_t, 256> counted{};
    for (std::uint32_t i = 0; i < counted.size(); ++i) counted[i] = i;
    return counted;
}

}  // namespace

// Entry i holds i, the very indices that a one-polygon mesh leaves out.
const std::array<std::uint32_t, 256> Mesh::kCounted = Counted();

MeshData Mesh::ToData() const { return {positions.ToVector(), faceIndices.ToVector(), faceSizes.ToVector()}; }

// Does not compare indices with the vertex count; that is the work of FindMeshProblem.
MeshRef MeshStore::Add(const MeshData& data) {
    const bool onePolygon = IsOnePolygon(data, Mesh::kCounted.size());
    const std::size_t indices = onePolygon ? 0 : data.faceIndices.size();
    const std::size_t faces = onePolygon ? 0 : data.faceSizes.size();
    // The doubles come first because they need the stricter alignment; the 32-bit lists can follow
    // without padding. A cube with 8 vertices and 6 four-sided faces takes 24 * 8 = 192 bytes of
    // positions, 24 * 4 = 96 of indices and 6 * 4 = 24 of sizes behind the counts.
    const std::size_t indicesAt = Mesh::kPositionsAt + data.positions.size() * sizeof(double);
    const std::size_t sizesAt = indicesAt + indices * sizeof(std::uint32_t);
    const std::size_t total = sizesAt + faces * sizeof(std::uint32_t);
    // The counts are 32 bits; so is every index.
    if (total > 0xFFFFFFFFu) throw std::bad_alloc();
    const std::size_t rounded = RoundUp(total);
    auto* const piece = static_cast<unsigned char*>(pages_.Take(rounded));
    // Counts the rounded size, the space really used, and only once Take has succeeded.
    taken_ += rounded;
    // Builds just the counts at the start of the piece; the lists are copied in behind them.
    Mesh* const mesh = new (piece) Mesh();
    mesh->positions.count_ = static_cast<std::uint32_t>(data.positions.size());
    // Takes the true number of corners even for one polygon, where the local count of stored
    // indices is 0; the mark in faceSizes tells that the list itself is absent.
    mesh->faceIndices.count_ = static_cast<std::uint32_t>(data.faceIndices.size());
    mesh->faceSizes.count_ = onePolygon ? Mesh::kOnePolygon : static_cast<std::uint32_t>(faces);
    CopyInto(reinterpret_cast<double*>(piece + Mesh::kPositionsAt), data.positions);
    if (!onePolygon) {
        CopyInto(reinterpret_cast<std::uint32_t*>(piece + indicesAt), data.faceIndices);
        CopyInto(reinterpret_cast<std::uint32_t*>(piece + sizesAt), data.faceSizes);
    }
    return MeshRef(mesh);
}

bool FindMeshProblem(const Mesh& mesh, std::string& place, std::string& text) {
    return FindProblem(mesh, place, text);
}

bool FindMeshProblem(const MeshData& mesh, std::string& place, std::string& text) {
    return FindProblem(mesh, place, text);
}

}  // namespace scene
