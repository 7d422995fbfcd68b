/*
 * Merges material looks, turns texture names into file paths and back, and keeps the library of
 * materials. Add appends a material to materials_ and enters its position in byName_, through
 * which the lookups by name go. A later material with a name already taken can be reached by
 * position only.
 */
#include "scene/Material.h"

#include <filesystem>
#include <string_view>

namespace scene {

void MaterialLook::TakeGiven(const MaterialLook& other) {
    // Tests whether a value is present, not what it is: a given metallic of 0 or a doubleSided of
    // false still replaces the old one.
    if (other.color) color = other.color;
    if (other.metallic) metallic = other.metallic;
    if (other.roughness) roughness = other.roughness;
    if (other.opacity) opacity = other.opacity;
    if (other.texture) texture = other.texture;
    if (other.size) size = other.size;
    if (other.emissive) emissive = other.emissive;
    if (other.doubleSided) doubleSided = other.doubleSided;
}

MaterialTexture TextureIn(const std::string& folder, std::string written) {
    const std::filesystem::path path(written);
    // An absolute path ignores the folder. Normalising works on the text alone, so the file need
    // not exist: folder "maps" with "../img/a.png" gives "img/a.png".
    std::string file = path.is_absolute() || folder.empty()
                           ? path.lexically_normal().string()
                           : (std::filesystem::path(folder) / path).lexically_normal().string();
    return {std::move(written), std::move(file)};
}

std::string TextureNameIn(const std::string& folder, const MaterialTexture& texture) {
    // Resolving the written name against this folder shows whether it still leads to the same
    // image.
    if (TextureIn(folder, texture.written).file == texture.file) return texture.written;
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path file = fs::absolute(texture.file, error);
    const fs::path base = fs::absolute(folder.empty() ? fs::path(".") : fs::path(folder), error);
    if (error) return texture.file;
    // Both sides are absolute and normalised so that they compare part by part: /a/img/x.png seen
    // from /a/maps becomes ../img/x.png. The result is empty when the roots differ, as with two
    // Windows drives.
    const fs::path relative = file.lexically_normal().lexically_relative(base.lexically_normal());
    return relative.empty() ? file.lexically_normal().string() : relative.string();
}

Mtl* MaterialLibrary::operator[](int i) {
    if (i < 0 || static_cast<std::size_t>(i) >= materials_.size()) return nullptr;
    return &materials_[static_cast<std::size_t>(i)];
}

int MaterialLibrary::FindMtlByName(const char* name) {
    if (!name) return -1;
    const auto found = byName_.find(std::string_view(name));
    return found == byName_.end() ? -1 : found->second;
}

Material* MaterialLibrary::Find(std::string_view name) {
    const auto found = byName_.find(name);
    return found == byName_.end() ? nullptr : &materials_[static_cast<std::size_t>(found->second)];
}

int MaterialLibrary::Position(std::string_view name) const {
    const auto found = byName_.find(name);
    return found == byName_.end() ? -1 : found->second;
}

Material& MaterialLibrary::Add(std::string name) {
    // The name is moved into the material first; the map key must view that stored copy, as the
    // parameter ends with this call.
    Material& material = materials_.emplace_back(std::move(name));
    // emplace keeps an earlier material of the same name: the first one wins.
    byName_.emplace(material.Name(), static_cast<int>(materials_.size() - 1));
    return material;
}

}  // namespace scene
