#pragma once
// A library material's look as the fields of a glTF material: its colour, metal and
// roughness; its opacity, as the base colour's alpha blended over what lies behind; its
// texture, by index; its light; the sides it shows.
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "scene/Material.h"

namespace gltf {

// textureIndex: the glTF texture of the look's image, none for a look without one.
nlohmann::ordered_json MaterialFields(std::string name, const scene::MaterialLook& look,
                                      std::optional<std::size_t> textureIndex);

}  // namespace gltf
