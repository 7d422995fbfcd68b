#pragma once
// The file's materials: one per library material that a written mesh uses, and one per
// wire colour for meshes without a material.
#include <cstddef>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "gltf/BoxProjection.h"
#include "scene/Material.h"
#include "scene/Node.h"

namespace gltf {

// A colour channel of 0 to 255 in sRGB as the linear factor glTF colours are given in.
double LinearChannel(unsigned channel);

class MaterialTable {
public:
    explicit MaterialTable(const scene::MaterialLibrary& library);

    // The position in the file of the material the node's mesh shows, added on first use.
    std::size_t For(const scene::Node& node);

    std::size_t Size() const { return json_.size(); }
    const std::string& NameAt(std::size_t i) const { return json_[i]["name"].get_ref<const std::string&>(); }
    // Where the material at i stands in the scene library; none for a wire colour's or
    // for a material from outside the library.
    std::optional<std::size_t> LibraryPosition(std::size_t i) const;
    // In the order of first use.
    const nlohmann::ordered_json& Json() const { return json_; }

    // The tile of the material at i when it shows a texture; none for one without.
    std::optional<TileSize> TileOf(std::size_t i) const;
    // The tile of a look's texture; none for a look without one.
    static std::optional<TileSize> TileOfLook(const scene::MaterialLook& look);
    // The image files of the textures, each once however many materials show it; a
    // material's texture index is its image's position.
    const std::vector<std::string>& ImageFiles() const { return images_; }

private:
    std::size_t Add(std::string name, const scene::MaterialLook& look);

    std::unordered_map<const Mtl*, std::size_t> libraryPositions_;
    std::unordered_map<const Mtl*, std::size_t> byMaterial_;
    std::unordered_map<PackedColor, std::size_t> byWire_;
    std::unordered_map<std::size_t, std::size_t> libraryOf_;
    std::unordered_map<std::size_t, TileSize> tiles_;
    std::unordered_map<std::string, std::size_t> textureOf_;
    std::vector<std::string> images_;
    nlohmann::ordered_json json_ = nlohmann::ordered_json::array();
};

}  // namespace gltf
