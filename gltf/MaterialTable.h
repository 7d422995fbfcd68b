#pragma once
// The file's materials: one per library material that a written mesh uses, and one per
// wire colour for meshes without a material. What a material looks like in the file is
// this file's job alone.
#include <cstddef>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "gltf/BoxProjection.h"
#include "gltf/JsonWriter.h"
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

    std::size_t Size() const { return entries_.size(); }
    const std::string& NameAt(std::size_t i) const { return entries_[i].name; }
    // Where the material at i stands in the scene library; none for a wire colour's or
    // for a material from outside the library.
    std::optional<std::size_t> LibraryPosition(std::size_t i) const;
    // The tile of the texture the material at i shows; none when it shows none.
    std::optional<TileSize> TileOf(std::size_t i) const;
    // The image files the materials' textures show, each once, in the order of first use:
    // a texture per image, so materials of one image share it.
    const std::vector<std::string>& ImageFiles() const { return imageFiles_; }

    // The "materials" array, in the order of first use; the names must have been found
    // valid UTF-8.
    void Write(JsonWriter& json) const;

private:
    struct Entry {
        std::string name;
        scene::MaterialLook look;
        std::optional<std::size_t> image;
    };
    std::size_t Add(std::string name, const scene::MaterialLook& look);

    std::unordered_map<const Mtl*, std::size_t> libraryPositions_;
    std::unordered_map<const Mtl*, std::size_t> byMaterial_;
    std::unordered_map<PackedColor, std::size_t> byWire_;
    std::unordered_map<std::size_t, std::size_t> libraryOf_;
    std::vector<Entry> entries_;
    std::vector<std::string> imageFiles_;
};

}  // namespace gltf
