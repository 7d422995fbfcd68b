#pragma once
// Polygon meshes as a scene keeps them: each mesh one piece of the scene's mesh store,
// its three lists right behind it, so that a million small meshes cost a few hundred
// allocations and no vector each. A mesh is made as MeshData and handed to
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
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "scene/Pages.h"

namespace scene {

// One list of a stored mesh, read as a vector is. Its values may be changed, its length
// not. It finds its values by their distance from itself, so that it costs no pointer.
template <typename T>
class MeshArray {
public:
    using value_type = T;
    using size_type = std::size_t;
    using iterator = T*;
    using const_iterator = const T*;

    MeshArray(const MeshArray&) = delete;
    MeshArray& operator=(const MeshArray&) = delete;

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    const T* data() const { return reinterpret_cast<const T*>(reinterpret_cast<const unsigned char*>(this) + offset_); }
    T* data() { return reinterpret_cast<T*>(reinterpret_cast<unsigned char*>(this) + offset_); }
    const T* begin() const { return data(); }
    const T* end() const { return data() + size_; }
    T* begin() { return data(); }
    T* end() { return data() + size_; }
    const T& operator[](std::size_t i) const { return data()[i]; }
    T& operator[](std::size_t i) { return data()[i]; }
    std::vector<T> ToVector() const { return std::vector<T>(begin(), end()); }

    friend bool operator==(const MeshArray& a, const MeshArray& b) {
        return std::equal(a.begin(), a.end(), b.begin(), b.end());
    }
    friend bool operator!=(const MeshArray& a, const MeshArray& b) { return !(a == b); }
    friend bool operator==(const MeshArray& a, const std::vector<T>& b) {
        return std::equal(a.begin(), a.end(), b.begin(), b.end());
    }
    friend bool operator==(const std::vector<T>& a, const MeshArray& b) { return b == a; }
    friend bool operator!=(const MeshArray& a, const std::vector<T>& b) { return !(a == b); }
    friend bool operator!=(const std::vector<T>& a, const MeshArray& b) { return !(b == a); }

private:
    friend class Mesh;
    friend class MeshStore;
    MeshArray() = default;

    std::uint32_t offset_ = 0;  // from this array to its first value, in bytes
    std::uint32_t size_ = 0;
};

class MeshStore;

// A polygon mesh in the node's own coordinates. Faces are polygons of three or more
// vertex indices each, listed one after another: face f takes faceSizes[f] indices.
// Lives in its scene's store; nodes refer to it through a MeshRef.
class Mesh {
public:
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;

    MeshArray<double> positions;  // x, y, z per vertex
    MeshArray<std::uint32_t> faceIndices;
    MeshArray<std::uint32_t> faceSizes;

    std::size_t VertexCount() const { return positions.size() / 3; }
    bool Empty() const { return faceSizes.empty(); }

private:
    friend class MeshStore;
    friend class MeshRef;
    explicit Mesh(MeshStore& store) : store_(&store) {}

    MeshStore* store_;  // where a copy of it is made when a sharer changes it
    bool shared_ = false;  // once a second MeshRef was made to it
};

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

// A node's mesh, read and written as an std::optional is. Copies refer to the same mesh
// (the placements of one block entity share it) until one is changed through a
// non-const access: that one gets a copy of its own then. The mesh's address, the same
// for every copy that shares it, tells a writer which nodes hold the same one.
class MeshRef {
public:
    MeshRef() = default;
    MeshRef(const MeshRef& other) : mesh_(other.mesh_) { MarkShared(); }
    MeshRef& operator=(const MeshRef& other) {
        if (this == &other) return *this;
        mesh_ = other.mesh_;
        MarkShared();
        return *this;
    }
    MeshRef(MeshRef&& other) noexcept : mesh_(other.mesh_) { other.mesh_ = nullptr; }
    MeshRef& operator=(MeshRef&& other) noexcept {
        if (this == &other) return *this;
        mesh_ = other.mesh_;
        other.mesh_ = nullptr;
        return *this;
    }

    void reset() { mesh_ = nullptr; }
    bool has_value() const { return mesh_ != nullptr; }
    explicit operator bool() const { return has_value(); }
    const Mesh& operator*() const { return *mesh_; }
    const Mesh* operator->() const { return mesh_; }
    // Changing access: the mesh is this one's own from here on.
    Mesh& operator*() { return *Own(); }
    Mesh* operator->() { return Own(); }
    // Another MeshRef was made to the same mesh.
    bool IsShared() const { return mesh_ && mesh_->shared_; }

private:
    friend class MeshStore;
    explicit MeshRef(Mesh* mesh) : mesh_(mesh) {}
    void MarkShared() {
        if (mesh_) mesh_->shared_ = true;
    }
    Mesh* Own();

    Mesh* mesh_ = nullptr;
};

// The meshes of one scene, in the scene's pages; they stay where they are for the
// scene's life, so nothing is freed before the scene is.
class MeshStore {
public:
    explicit MeshStore(Pages& pages) : pages_(pages) {}
    MeshStore(const MeshStore&) = delete;
    MeshStore& operator=(const MeshStore&) = delete;

    MeshRef Add(const MeshData& data);
    MeshRef Copy(const Mesh& mesh);
    // Bytes the meshes take so far.
    std::size_t Taken() const { return taken_; }

private:
    Mesh& Make(std::size_t numbers, std::size_t indices, std::size_t faces);

    Pages& pages_;
    std::size_t taken_ = 0;
};

// What makes a mesh one a scene file cannot hold: positions not in threes, a face of
// fewer than 3 indices or an index past the positions. False when there is none; else
// place (".positions", ".faces[3][1]") and text say it.
bool FindMeshProblem(const Mesh& mesh, std::string& place, std::string& text);
bool FindMeshProblem(const MeshData& mesh, std::string& place, std::string& text);

}  // namespace scene
