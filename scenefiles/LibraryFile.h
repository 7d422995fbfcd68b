#pragma once
// Material libraries for scenes that bring none, as a drawing does: a JSON list whose
// entries are names or objects with a name and how the material looks outside the host,
//     ["Brick", {"name": "Glass", "color": "#88CCEE", "metallic": 0, "roughness": 0.1}]
#include <string>
#include <string_view>
#include <vector>

#include "files/FileError.h"
#include "scene/Material.h"
#include "scene/Scene.h"

namespace scenefiles {

// A material as a library names it: its name, and how viewers outside the host show it.
struct LibraryMaterial {
    std::string name;
    scene::MaterialLook look;
};

struct LibraryRead {
    std::vector<LibraryMaterial> materials;
    // A place such as "[2].color" for an entry that is not a material.
    files::FileError error;

    explicit operator bool() const { return !error; }
};

LibraryRead ReadLibraryFile(const std::string& path);
// fileName names the library in errors.
LibraryRead ReadLibraryText(std::string_view text, const std::string& fileName);

// A material of each name in the scene's library: one the library has takes the look
// the entry gives, where it gives one; the others are added in the entries' order.
void ApplyLibrary(scene::Scene& scene, const std::vector<LibraryMaterial>& materials);

}  // namespace scenefiles
