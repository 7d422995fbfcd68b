#include "scene/Mesh.h"

#include <cstring>
#include <new>

namespace scene {
namespace {

constexpr std::size_t kAlign = alignof(double) > alignof(Mesh) ? alignof(double) : alignof(Mesh);
static_assert(Pages::kAlignment % kAlign == 0, "pages hold meshes at their alignment");
constexpr std::size_t RoundUp(std::size_t bytes) { return (bytes + kAlign - 1) / kAlign * kAlign; }

// Where a mesh's lists lie behind it: positions first (doubles want the alignment the
// piece starts with), then the indices and the face sizes.
constexpr std::size_t kPositionsAt = RoundUp(sizeof(Mesh));

template <typename MeshLike>
bool FindProblem(const MeshLike& mesh, std::string& place, std::string& text) {
    if (mesh.positions.size() % 3 != 0) {
        place = ".positions";
        text = "expected x, y, z for each vertex: a multiple of 3 numbers";
        return true;
    }
    const std::size_t vertices = mesh.VertexCount();
    std::size_t next = 0;
    for (std::size_t face = 0; face < mesh.faceSizes.size(); ++face) {
        const std::string facePlace = ".faces[" + std::to_string(face) + "]";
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
void CopyInto(MeshArray<T>& to, const T* from) {
    if (!to.empty()) std::memcpy(to.data(), from, to.size() * sizeof(T));
}

template <typename MeshLike>
void Fill(Mesh& mesh, const MeshLike& from) {
    CopyInto(mesh.positions, from.positions.data());
    CopyInto(mesh.faceIndices, from.faceIndices.data());
    CopyInto(mesh.faceSizes, from.faceSizes.data());
}

}  // namespace

Mesh* MeshRef::Own() {
    if (mesh_ && mesh_->shared_) mesh_ = mesh_->store_->Copy(*mesh_).mesh_;
    return mesh_;
}

Mesh& MeshStore::Make(std::size_t numbers, std::size_t indices, std::size_t faces) {
    const std::size_t indicesAt = kPositionsAt + numbers * sizeof(double);
    const std::size_t sizesAt = indicesAt + indices * sizeof(std::uint32_t);
    const std::size_t total = sizesAt + faces * sizeof(std::uint32_t);
    if (total > 0xFFFFFFFFu) throw std::bad_alloc();
    const std::size_t rounded = RoundUp(total);
    auto* piece = static_cast<unsigned char*>(pages_.Take(rounded));
    taken_ += rounded;
    Mesh* mesh = new (piece) Mesh(*this);
    auto place = [piece](auto& array, std::size_t at, std::size_t size) {
        const auto arrayAt = static_cast<std::size_t>(reinterpret_cast<unsigned char*>(&array) - piece);
        array.offset_ = static_cast<std::uint32_t>(at - arrayAt);
        array.size_ = static_cast<std::uint32_t>(size);
    };
    place(mesh->positions, kPositionsAt, numbers);
    place(mesh->faceIndices, indicesAt, indices);
    place(mesh->faceSizes, sizesAt, faces);
    return *mesh;
}

MeshRef MeshStore::Add(const MeshData& data) {
    Mesh& mesh = Make(data.positions.size(), data.faceIndices.size(), data.faceSizes.size());
    Fill(mesh, data);
    return MeshRef(&mesh);
}

MeshRef MeshStore::Copy(const Mesh& from) {
    Mesh& mesh = Make(from.positions.size(), from.faceIndices.size(), from.faceSizes.size());
    Fill(mesh, from);
    return MeshRef(&mesh);
}

bool FindMeshProblem(const Mesh& mesh, std::string& place, std::string& text) {
    return FindProblem(mesh, place, text);
}

bool FindMeshProblem(const MeshData& mesh, std::string& place, std::string& text) {
    return FindProblem(mesh, place, text);
}

}  // namespace scene
