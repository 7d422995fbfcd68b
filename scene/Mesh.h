#pragma once
// Polygon meshes as a scene keeps them: each mesh one piece of the scene's mesh store,
// its three lists right behind it, so that a million small meshes cost a few hundred
// allocations, no vector and no pointer each. A mesh is made as MeshData and handed to
// Scene::AddMesh, which gives the MeshRef a node's detail holds:
//
//     scene::MeshData square;
//     square.positions = {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0};
//     square.faceIndices = {0, 1, 2, 3};
//     square.faceSizes = {4};
//     node.EditDetail().mesh = scene.AddMesh(square);
//
// Coordinates stay doubles: drawings far from the origin keep every millimetre.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "scene/Pages.h"

namespace scene {

class Mesh;
struct MeshData;

// Which list of a stored mesh a MeshList is: its place among the mesh's counts.
enum class MeshListKind { Positions, FaceIndices, FaceSizes };

// One list of a stored mesh, read as a const vector is. It holds only its length and
// finds its values through the mesh it belongs to, so that a mesh costs no pointers.
template <typename T, MeshListKind kKind>
class MeshList {
public:
    using value_type = T;
    using size_type = std::size_t;
    using iterator = const T*;
    using const_iterator = const T*;

    MeshList(const MeshList&) = delete;
    MeshList& operator=(const MeshList&) = delete;

    std::size_t size() const;
    bool empty() const { return size() == 0; }
    const T* data() const;
    const T* begin() const { return data(); }
    const T* end() const { return data() + size(); }
    const T& operator[](std::size_t i) const { return data()[i]; }
    std::vector<T> ToVector() const { return std::vector<T>(begin(), end()); }

    template <MeshListKind kOther>
    friend bool operator==(const MeshList& a, const MeshList<T, kOther>& b) {
        return std::equal(a.begin(), a.end(), b.begin(), b.end());
    }
    template <MeshListKind kOther>
    friend bool operator!=(const MeshList& a, const MeshList<T, kOther>& b) {
        return !(a == b);
    }
    friend bool operator==(const MeshList& a, const std::vector<T>& b) {
        return std::equal(a.begin(), a.end(), b.begin(), b.end());
    }
    friend bool operator==(const std::vector<T>& a, const MeshList& b) { return b == a; }
    friend bool operator!=(const MeshList& a, const std::vector<T>& b) { return !(a == b); }
    friend bool operator!=(const std::vector<T>& a, const MeshList& b) { return !(b == a); }

private:
    friend class Mesh;
    friend class MeshStore;
    MeshList() = default;
    const Mesh& Owner() const;

    std::uint32_t count_ = 0;
};

// A polygon mesh in the node's own coordinates. Faces are polygons of three or more
// vertex indices each, listed one after another: face f takes faceSizes[f] indices.
// Lives in its scene's store, its positions, face indices and face sizes right behind
// it; nodes refer to it through a MeshRef. A stored mesh is not changed: the
// placements of a block entity share it.
//
// A mesh of one polygon over its vertices in order (a 3D face, a closed polyline) keeps
// neither list: its indices are counted 0, 1, 2, ... and its one face size is the
// count of its indices.
class Mesh {
public:
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;

    MeshList<double, MeshListKind::Positions> positions;  // x, y, z per vertex
    MeshList<std::uint32_t, MeshListKind::FaceIndices> faceIndices;
    MeshList<std::uint32_t, MeshListKind::FaceSizes> faceSizes;

    std::size_t VertexCount() const { return positions.size() / 3; }
    bool Empty() const { return faceSizes.empty(); }
    // As one polygon over its vertices in order, without lists of its own.
    bool IsOnePolygon() const { return faceSizes.count_ == kOnePolygon; }
    // Its lists as a mesh being made: to change, and store as another mesh.
    MeshData ToData() const;

private:
    template <typename T, MeshListKind kKind>
    friend class MeshList;
    friend class MeshStore;
    Mesh() = default;

    // faceSizes' count of a mesh that is one polygon.
    static constexpr std::uint32_t kOnePolygon = 0xFFFFFFFFu;
    // The indices such a polygon counts, and so how many corners it may have.
    static const std::array<std::uint32_t, 256> kCounted;

    // Where the lists lie: positions first (doubles want the alignment the piece starts
    // with), then the indices and the face sizes.
    static constexpr std::size_t kPositionsAt = 16;
    const unsigned char* Bytes() const { return reinterpret_cast<const unsigned char*>(this); }
    const double* PositionsData() const { return reinterpret_cast<const double*>(Bytes() + kPositionsAt); }
    const std::uint32_t* FaceIndicesData() const {
        if (IsOnePolygon()) return kCounted.data();
        return reinterpret_cast<const std::uint32_t*>(Bytes() + kPositionsAt + positions.count_ * sizeof(double));
    }
    const std::uint32_t* FaceSizesData() const {
        if (IsOnePolygon()) return &faceIndices.count_;
        return FaceIndicesData() + faceIndices.count_;
    }
};

template <typename T, MeshListKind kKind>
const Mesh& MeshList<T, kKind>::Owner() const {
    // The lists are the mesh's counts, one after another from its start.
    return *reinterpret_cast<const Mesh*>(reinterpret_cast<const unsigned char*>(this) -
                                          static_cast<std::size_t>(kKind) * sizeof(MeshList));
}

template <typename T, MeshListKind kKind>
std::size_t MeshList<T, kKind>::size() const {
    if constexpr (kKind == MeshListKind::FaceSizes) {
        if (count_ == Mesh::kOnePolygon) return 1;
    }
    return count_;
}

template <typename T, MeshListKind kKind>
const T* MeshList<T, kKind>::data() const {
    if constexpr (kKind == MeshListKind::Positions) {
        return Owner().PositionsData();
    } else if constexpr (kKind == MeshListKind::FaceIndices) {
        return Owner().FaceIndicesData();
    } else {
        return Owner().FaceSizesData();
    }
}

// A mesh being made: the same three lists, free to grow.
struct MeshData {
    std::vector<double> positions;  // x, y, z per vertex
    std::vector<std::uint32_t> faceIndices;
    std::vector<std::uint32_t> faceSizes;

    std::size_t VertexCount() const { return positions.size() / 3; }
    bool Empty() const { return faceSizes.empty(); }
    // Empty again, with the room it has, for the next mesh made in it.
    void Clear() {
        positions.clear();
        faceIndices.clear();
        faceSizes.clear();
    }
};

// A node's mesh, read as an std::optional of a const mesh is. Copies refer to the same
// mesh (the placements of one block entity share it); the mesh's address, the same for
// every copy, tells a writer which nodes hold the same one.
class MeshRef {
public:
    MeshRef() = default;

    void reset() { mesh_ = nullptr; }
    bool has_value() const { return mesh_ != nullptr; }
    explicit operator bool() const { return has_value(); }
    const Mesh& operator*() const { return *mesh_; }
    const Mesh* operator->() const { return mesh_; }

private:
    friend class MeshStore;
    explicit MeshRef(const Mesh* mesh) : mesh_(mesh) {}

    const Mesh* mesh_ = nullptr;
};

// The meshes of one scene, in the scene's pages; they stay where they are for the
// scene's life, so nothing is freed before the scene is.
class MeshStore {
public:
    explicit MeshStore(Pages& pages) : pages_(pages) {}
    MeshStore(const MeshStore&) = delete;
    MeshStore& operator=(const MeshStore&) = delete;

    MeshRef Add(const MeshData& data);
    // Bytes the meshes take so far.
    std::size_t Taken() const { return taken_; }

private:
    Pages& pages_;
    std::size_t taken_ = 0;
};

// What makes a mesh one a scene file cannot hold: positions not in threes, a face of
// fewer than 3 indices or an index past the positions. False when there is none; else
// place (".positions", ".faces[3][1]") and text say it.
bool FindMeshProblem(const Mesh& mesh, std::string& place, std::string& text);
bool FindMeshProblem(const MeshData& mesh, std::string& place, std::string& text);

}  // namespace scene
