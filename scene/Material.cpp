#include "scene/Material.h"

#include <string_view>

namespace scene {

Mtl* MaterialLibrary::operator[](int i) {
    if (i < 0 || static_cast<std::size_t>(i) >= materials_.size()) return nullptr;
    return &materials_[static_cast<std::size_t>(i)];
}

int MaterialLibrary::FindMtlByName(const char* name) {
    if (!name) return -1;
    const std::string_view wanted(name);
    for (std::size_t i = 0; i < materials_.size(); ++i) {
        if (materials_[i].Name() == wanted) return static_cast<int>(i);
    }
    return -1;
}

Material& MaterialLibrary::Add(std::string name) { return materials_.emplace_back(std::move(name)); }

}  // namespace scene
