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

// splitmix64's finaliser: every bit of the input reaches every bit of the output, so that
// a sum of digests tells one change from another.
std::uint64_t Mixed(std::uint64_t x) {
    x ^= x >> 30;
    x *= 0xBF58476D1CE4E5B9ull;
    x ^= x >> 27;
    x *= 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

}  // namespace

std::uint64_t NodeDigest(const scene::Node& node) {
    const std::uint64_t flags = (node.HasObject() ? 1u : 0u) | (node.IsRenderable() ? 2u : 0u) |
                                (node.Detail() ? 4u : 0u) | (std::uint64_t{node.Wire()} << 8);
    return Mixed(Step(Step(WithName(Step(0, node.Index()), node.Name()), flags), node.ObjectClass()));
}

SceneRecord::SceneRecord(const scene::Scene& scene, SceneForm form)
    : scene_(scene.AliveToken()), form_(std::move(form)) {}

SceneRecord::SceneRecord(const scene::Scene& scene, SceneForm form, std::string path, const FileStamp& stamp,
                         std::vector<MaterialSplice> splices, std::uint64_t nodesDigest)
    : scene_(scene.AliveToken()),
      form_(std::move(form)),
      path_(std::move(path)),
      stamp_(stamp),
      splices_(std::move(splices)),
      materialLibraryDir_(scene.MaterialLibraryDir()),
      nodesDigest_(nodesDigest) {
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
    // A file read by its bytes says no unit: the fast reader leaves files that do to the other.
    if (scene.Units()) return std::nullopt;
    // The file's library held names alone; a look given since is not in its bytes.
    const scene::MaterialLibrary& library = scene.Library();
    if (library.Size() != materials_.size()) return std::nullopt;
    for (std::size_t i = 0; i < library.Size(); ++i) {
        if (library.At(i).Name() != materials_[i] || !library.At(i).Look().Empty()) return std::nullopt;
    }
    // The nodes of a large scene are read from memory once, for both.
    MaterialNames names(library);
    std::vector<NodeIndex> changed;
    std::uint64_t digest = 0;
    for (std::size_t i = 0; i < scene.NodeCount(); ++i) {
        const scene::Node& node = scene.NodeAt(i);
        digest += NodeDigest(node);
        if (MaterialChanged(node, splices_[i], library, names)) changed.push_back(static_cast<NodeIndex>(i));
    }
    if (digest != nodesDigest_) return std::nullopt;
    InFileOrder(changed, splices_);
    return changed;
}

}  // namespace scenejson
