#include "gltf/MaterialTable.h"

#include <algorithm>
#include <cmath>

#include "text/Hex.h"

#include "gltf/MaterialLooks.h"

namespace gltf {

double LinearChannel(unsigned channel) {
    const double c = std::min(channel, 255u) / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

MaterialTable::MaterialTable(const scene::MaterialLibrary& library) {
    for (std::size_t i = library.Size(); i-- > 0;) libraryPositions_[&library.At(i)] = i;
}

std::size_t MaterialTable::For(const scene::Node& node) {
    Mtl* const material = node.AssignedMtl();
    if (!material) {
        // The top byte of a packed colour is no part of it.
        const PackedColor wire = node.Wire() & 0xFFFFFFu;
        const auto found = byWire_.find(wire);
        if (found != byWire_.end()) return found->second;
        scene::MaterialLook look;
        look.color = wire;
        return byWire_[wire] = Add("wire " + text::HexColour(wire), look);
    }
    const auto found = byMaterial_.find(material);
    if (found != byMaterial_.end()) return found->second;
    const auto* own = dynamic_cast<const scene::Material*>(material);
    const std::size_t position =
        own ? Add(own->Name(), own->Look()) : Add(material->GetName(), scene::MaterialLook{});
    const auto inLibrary = libraryPositions_.find(material);
    if (inLibrary != libraryPositions_.end()) libraryOf_[position] = inLibrary->second;
    return byMaterial_[material] = position;
}

std::optional<std::size_t> MaterialTable::LibraryPosition(std::size_t i) const {
    const auto found = libraryOf_.find(i);
    if (found == libraryOf_.end()) return std::nullopt;
    return found->second;
}

std::size_t MaterialTable::Add(std::string name, const scene::MaterialLook& look) {
    std::optional<std::size_t> texture;
    if (look.texture) {
        const auto known = textureOf_.find(look.texture->file);
        if (known != textureOf_.end()) {
            texture = known->second;
        } else {
            texture = textureOf_[look.texture->file] = images_.size();
            images_.push_back(look.texture->file);
        }
        tiles_[json_.size()] = *TileOfLook(look);
    }
    json_.push_back(MaterialFields(std::move(name), look, texture));
    return json_.size() - 1;
}

std::optional<TileSize> MaterialTable::TileOfLook(const scene::MaterialLook& look) {
    if (!look.texture) return std::nullopt;
    const std::array<double, 2> size = look.size.value_or(std::array<double, 2>{1.0, 1.0});
    return TileSize{size[0], size[1]};
}

std::optional<TileSize> MaterialTable::TileOf(std::size_t i) const {
    const auto found = tiles_.find(i);
    if (found == tiles_.end()) return std::nullopt;
    return found->second;
}

}  // namespace gltf
