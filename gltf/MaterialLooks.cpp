#include "gltf/MaterialLooks.h"

#include <algorithm>
#include <cmath>

#include "gltf/MaterialTable.h"

namespace gltf {
namespace {

// glTF's own defaults make every material metal; CAD surfaces are not.
constexpr double kDefaultMetallic = 0.0;
constexpr double kDefaultRoughness = 1.0;

double Factor(const std::optional<double>& value, double fallback) {
    if (!value || !std::isfinite(*value)) return fallback;
    return std::clamp(*value, 0.0, 1.0);
}

nlohmann::ordered_json LinearColour(PackedColor c) {
    return {LinearChannel(RedOf(c)), LinearChannel(GreenOf(c)), LinearChannel(BlueOf(c))};
}

}  // namespace

nlohmann::ordered_json MaterialFields(std::string name, const scene::MaterialLook& look,
                                      std::optional<std::size_t> textureIndex) {
    nlohmann::ordered_json pbr = nlohmann::ordered_json::object();
    const double opacity = Factor(look.opacity, 1.0);
    // A texture carries its own colours: the factor, which glTF multiplies them by, stays
    // white but for the opacity.
    if ((look.color && !textureIndex) || opacity < 1.0) {
        nlohmann::ordered_json base = look.color && !textureIndex
                                          ? LinearColour(*look.color)
                                          : nlohmann::ordered_json{1.0, 1.0, 1.0};
        base.push_back(opacity);
        pbr["baseColorFactor"] = std::move(base);
    }
    if (textureIndex) pbr["baseColorTexture"] = {{"index", *textureIndex}};
    pbr["metallicFactor"] = Factor(look.metallic, kDefaultMetallic);
    pbr["roughnessFactor"] = Factor(look.roughness, kDefaultRoughness);
    nlohmann::ordered_json material = {{"name", std::move(name)}, {"pbrMetallicRoughness", std::move(pbr)}};
    if (look.emissive) material["emissiveFactor"] = LinearColour(*look.emissive);
    if (opacity < 1.0) material["alphaMode"] = "BLEND";
    // Faces of a drawing turn either way; a viewer must not hide the ones turned away,
    // unless the library says so.
    material["doubleSided"] = look.doubleSided.value_or(true);
    return material;
}

}  // namespace gltf
