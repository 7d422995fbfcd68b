#pragma once
// Material libraries for scenes that bring none, as a drawing does: a JSON list whose
// entries are names or objects with a name and how the material looks outside the host,
//     ["Brick", {"name": "Glass", "color": "#88CCEE", "metallic": 0, "roughness": 0.1}]
#include <string>
#include <string_view>
#include <vector>

#include "scene/FileError.h"
#include "scene/Material.h"
#include "scene/Scene.h"

namespace scenefiles {

struct MaterialSpec {
    std::string name;
    scene::MaterialLook look;
};

struct LibraryRead {
    std::vector<MaterialSpec> materials;
    // A place such as "[2].color" for an entry that is not a material.
    scene::FileError error;

    explicit operator bool() const { return !error; }
};

LibraryRead ReadLibraryFile(const std::string& path);
// fileName names the library in errors.
LibraryRead ReadLibraryText(std::string_view text, const std::string& fileName);

// A material of each spec's name in the scene's library: one the library has takes the
// spec's look where the spec gives one; the others are added in the specs' order.
void ApplyLibrary(scene::Scene& scene, const std::vector<MaterialSpec>& materials);

}  // namespace scenefiles
