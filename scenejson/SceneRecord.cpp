#include "scenejson/SceneRecord.h"

#include <cstring>
#include <limits>
#include <string_view>
#include <utility>

namespace scenejson {
namespace {

// Each value is taken in with one multiplication and shift: the digest is made afresh at
// every write, so it costs little beside the walk over the nodes.
std::uint64_t Step(std::uint64_t digest, std::uint64_t value) {
    digest = (digest ^ value) * 0x9E3779B97F4A7C15ull;
    return digest ^ (digest >> 29);
}

std::uint64_t WithName(std::uint64_t digest, std::string_view name) {
    digest = Step(digest, name.size());
    std::size_t at = 0;
    for (; at + 8 <= name.size(); at += 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, name.data() + at, 8);
        digest = Step(digest, word);
    }
    if (at < name.size()) {
        std::uint64_t word = 0;
        std::memcpy(&word, name.data() + at, name.size() - at);
        digest = Step(digest, word);
    }
    return digest;
}

// What the writer writes of a node but its material. A node keeps its place in the node
// order and its children for its life, so the count of the nodes stands for the tree.
std::uint64_t WithNode(std::uint64_t digest, const scene::Node& node) {
    const std::uint64_t flags = (node.HasObject() ? 1u : 0u) | (node.IsRenderable() ? 2u : 0u) |
                                (node.Detail() ? 4u : 0u) | (std::uint64_t{node.Wire()} << 8);
    return Step(Step(WithName(digest, node.Name()), flags), node.ObjectClass());
}

// The digest of the nodes; with names, the nodes whose materials differ from the splices'.
std::uint64_t NodesDigest(const scene::Scene& scene, const std::vector<MaterialSplice>* splices = nullptr,
                          MaterialNames* names = nullptr, std::vector<NodeIndex>* changed = nullptr) {
    std::uint64_t digest = Step(0, scene.NodeCount());
    for (std::size_t i = 0; i < scene.NodeCount(); ++i) {
        const scene::Node& node = scene.NodeAt(i);
        digest = WithNode(digest, node);
        // In the same walk: the nodes of a large scene are read from memory once.
        if (changed && MaterialChanged(node, (*splices)[i], scene.Library(), *names)) {
            changed->push_back(static_cast<NodeIndex>(i));
        }
    }
    return digest;
}

}  // namespace

SceneRecord::SceneRecord(const scene::Scene& scene, SceneForm form)
    : scene_(scene.AliveToken()), form_(std::move(form)) {}

SceneRecord::SceneRecord(const scene::Scene& scene, SceneForm form, std::string path, const FileStamp& stamp,
                         std::vector<MaterialSplice> splices)
    : scene_(scene.AliveToken()),
      form_(std::move(form)),
      path_(std::move(path)),
      stamp_(stamp),
      splices_(std::move(splices)),
      materialLibraryDir_(scene.MaterialLibraryDir()),
      nodesDigest_(NodesDigest(scene)) {
    const scene::MaterialLibrary& library = scene.Library();
    materials_.reserve(library.Size());
    for (std::size_t i = 0; i < library.Size(); ++i) materials_.push_back(library.At(i).Name());
}

bool SceneRecord::Of(const scene::Scene& scene) const {
    const std::weak_ptr<const int> alive = scene.AliveToken();
    return !scene_.owner_before(alive) && !alive.owner_before(scene_);
}

std::optional<std::vector<NodeIndex>> SceneRecord::ChangedMaterials(const scene::Scene& scene) const {
    if (path_.empty() || !Of(scene) || scene.NodeCount() > std::numeric_limits<NodeIndex>::max()) {
        return std::nullopt;
    }
    if (scene.NodeCount() != splices_.size() || scene.MaterialLibraryDir() != materialLibraryDir_) return std::nullopt;
    // The file's library held names alone; a look given since is not in its bytes.
    const scene::MaterialLibrary& library = scene.Library();
    if (library.Size() != materials_.size()) return std::nullopt;
    for (std::size_t i = 0; i < library.Size(); ++i) {
        if (library.At(i).Name() != materials_[i] || !library.At(i).Look().Empty()) return std::nullopt;
    }
    MaterialNames names(library);
    std::vector<NodeIndex> changed;
    if (NodesDigest(scene, &splices_, &names, &changed) != nodesDigest_) return std::nullopt;
    InFileOrder(changed, splices_);
    return changed;
}

}  // namespace scenejson
