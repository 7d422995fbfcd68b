/*
 * Gathers the distinct materials that nodes show and writes them as glTF's material array. For
 * turns a node into a position in entries_, looking first in a cache keyed by material pointer or,
 * without a material, by wire colour. Add only appends, so positions handed out earlier stay
 * valid, and Write keeps the same order. The image index it writes is a position in imageFiles_,
 * so the file's textures must follow that list. A material has to be asked for through For before
 * Write to appear.
 */
#include "gltf/MaterialTable.h"

#include <algorithm>
#include <cmath>

#include "text/Hex.h"

namespace gltf {
namespace {

// glTF's own defaults make every material metal; CAD surfaces are not.
constexpr double kDefaultMetallic = 0.0;
constexpr double kDefaultRoughness = 1.0;

// Finiteness is tested before clamping because std::clamp would let a NaN through. 1.7 becomes 1,
// while a missing or infinite value gives the fallback.
double Factor(const std::optional<double>& value, double fallback) {
    if (!value || !std::isfinite(*value)) return fallback;
    return std::clamp(*value, 0.0, 1.0);
}

}  // namespace

// The sRGB decoding curve: 10 lies on its straight part (10 / 255 = 0.039, giving about 0.003),
// 128 on the power part (about 0.216), and 255 gives 1. Larger channels count as 255.
double LinearChannel(unsigned channel) {
    const double c = std::min(channel, 255u) / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

MaterialTable::MaterialTable(const scene::MaterialLibrary& library) {
    // Counts down so that a material listed twice ends up with its first position, the last one
    // assigned.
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
    // A material of another class has only its name to offer and gets a default look.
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

// Needs i below Size(). An image whose look states no size gives a default TileSize, so that an
// empty result means only that no image is shown.
std::optional<TileSize> MaterialTable::TileOf(std::size_t i) const {
    const Entry& entry = entries_[i];
    if (!entry.image) return std::nullopt;
    if (!entry.look.size) return TileSize{};
    return TileSize{(*entry.look.size)[0], (*entry.look.size)[1]};
}

std::size_t MaterialTable::Add(std::string name, const scene::MaterialLook& look) {
    std::optional<std::size_t> image;
    if (look.texture) {
        const auto known = std::find(imageFiles_.begin(), imageFiles_.end(), look.texture->file);
        // Taken before push_back, which may invalidate known. For a new file, end minus begin is
        // the old size, just the position the file is about to get.
        image = static_cast<std::size_t>(known - imageFiles_.begin());
        if (known == imageFiles_.end()) imageFiles_.push_back(look.texture->file);
    }
    entries_.push_back({std::move(name), look, image});
    return entries_.size() - 1;
}

void MaterialTable::Write(JsonWriter& json) const {
    JsonArray materials(json);
    for (const Entry& entry : entries_) {
        JsonObject material(json);
        json.Key("name").String(entry.name);
        {
            // The enclosing block ends pbr's life early, so its closing bracket is written before
            // the material's remaining fields.
            json.Key("pbrMetallicRoughness");
            JsonObject pbr(json);
            const double opacity = Factor(entry.look.opacity, 1.0);
            // glTF multiplies the image by the base colour: a texture's stays white, the
            // library's colour being for the host and viewers without textures.
            if ((entry.look.color && !entry.image) || opacity < 1.0) {
                const PackedColor white = PackColor(255, 255, 255);
                // Pure red at opacity 0.5 gives 1, 0, 0, 0.5 without an image and 1, 1, 1, 0.5
                // with one.
                const PackedColor c = entry.image ? white : entry.look.color.value_or(white);
                const double factor[] = {LinearChannel(RedOf(c)), LinearChannel(GreenOf(c)),
                                         LinearChannel(BlueOf(c)), opacity};
                json.Key("baseColorFactor").Numbers(factor);
            }
            if (entry.image) {
                json.Key("baseColorTexture");
                JsonObject texture(json);
                json.Key("index").Number(*entry.image);
            }
            json.Key("metallicFactor").Number(Factor(entry.look.metallic, kDefaultMetallic));
            json.Key("roughnessFactor").Number(Factor(entry.look.roughness, kDefaultRoughness));
        }
        if (entry.look.emissive) {
            const PackedColor c = *entry.look.emissive;
            const double factor[] = {LinearChannel(RedOf(c)), LinearChannel(GreenOf(c)), LinearChannel(BlueOf(c))};
            json.Key("emissiveFactor").Numbers(factor);
        }
        // A see-through material is blended with the base colour's alpha as its opacity.
        if (Factor(entry.look.opacity, 1.0) < 1.0) json.Key("alphaMode").String("BLEND");
        // Faces of a drawing turn either way; a viewer must not hide the ones turned away,
        // unless the library says so.
        json.Key("doubleSided").Bool(entry.look.doubleSided.value_or(true));
    }
}

}  // namespace gltf
