#include "scenejson/SceneRecord.h"

#include <functional>
#include <string_view>
#include <utility>

namespace scenejson {
namespace {

// splitmix64's finaliser: every bit of the input reaches every bit of the output.
std::uint64_t Mixed(std::uint64_t x) {
    x ^= x >> 30;
    x *= 0xBF58476D1CE4E5B9ull;
    x ^= x >> 27;
    x *= 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

std::uint64_t Combined(std::uint64_t digest, std::uint64_t value) { return Mixed(digest ^ Mixed(value)); }

// The nodes as the writer writes them, but for their materials. A node keeps its place
// in the node order and its children for its life, so the count stands for the tree.
std::uint64_t NodesDigest(const scene::Scene& scene) {
    std::uint64_t digest = Mixed(scene.NodeCount());
    const std::hash<std::string_view> hashName;
    for (std::size_t i = 0; i < scene.NodeCount(); ++i) {
        const scene::Node& node = scene.NodeAt(i);
        const std::uint64_t flags = (node.HasObject() ? 1u : 0u) | (node.IsRenderable() ? 2u : 0u) |
                                    (node.Detail() ? 4u : 0u) | (std::uint64_t{node.Wire()} << 8);
        digest = Combined(Combined(Combined(digest, hashName(node.Name())), flags), node.ObjectClass());
    }
    return digest;
}

}  // namespace

SceneRecord::SceneRecord(const scene::Scene& scene, std::string path, const FileStamp& stamp,
                         std::vector<MaterialSplice> splices)
    : scene_(scene.AliveToken()),
      path_(std::move(path)),
      stamp_(stamp),
      splices_(std::move(splices)),
      materialLibraryDir_(scene.MaterialLibraryDir()),
      nodesDigest_(NodesDigest(scene)) {
    const scene::MaterialLibrary& library = scene.Library();
    materials_.reserve(library.Size());
    for (std::size_t i = 0; i < library.Size(); ++i) materials_.push_back(library.At(i).Name());
}

bool SceneRecord::Describes(const scene::Scene& scene) const {
    const std::weak_ptr<const int> alive = scene.AliveToken();
    if (scene_.owner_before(alive) || alive.owner_before(scene_)) return false;
    if (scene.NodeCount() != splices_.size() || scene.MaterialLibraryDir() != materialLibraryDir_) return false;
    // The file's library held names alone; a look given since is not in its bytes.
    const scene::MaterialLibrary& library = scene.Library();
    if (library.Size() != materials_.size()) return false;
    for (std::size_t i = 0; i < library.Size(); ++i) {
        if (library.At(i).Name() != materials_[i] || !library.At(i).Look().Empty()) return false;
    }
    return NodesDigest(scene) == nodesDigest_;
}

}  // namespace scenejson
