#pragma once
#include <array>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "host/HostTypes.h"
#include "host/Mtl.h"
#include "host/MtlBaseLib.h"

namespace scene {

// An image a material shows, tile by tile.
struct MaterialTexture {
    // As the library or scene file wrote it, relative to that file's folder or absolute;
    // written back as it was.
    std::string written;
    // The file it names: written, resolved against that folder.
    std::string file;

    bool operator==(const MaterialTexture& other) const {
        return written == other.written && file == other.file;
    }
};

// How a material looks where a scene is shown outside the host (a glTF file): none of
// it matters to the plug-in.
struct MaterialLook {
    std::optional<PackedColor> color;
    std::optional<double> metallic;
    std::optional<double> roughness;
    // 1 is opaque, 0 clear.
    std::optional<double> opacity = {};
    std::optional<MaterialTexture> texture = {};
    // Width and height in metres of one tile of the texture; [1, 1] when not given.
    std::optional<std::array<double, 2>> size = {};
    // The light a lamp gives off.
    std::optional<PackedColor> emissive = {};
    // Whether both sides of a face show; they do when not given.
    std::optional<bool> doubleSided = {};

    bool Empty() const {
        return !color && !metallic && !roughness && !opacity && !texture && !size && !emissive &&
               !doubleSided;
    }
    // Takes every part that other gives, keeping the others.
    void TakeGiven(const MaterialLook& other);
};

// The texture written in a file whose folder is folder (empty for the current one).
MaterialTexture TextureIn(const std::string& folder, std::string written);

// How a file in folder names the texture's image: as it was written where that names the
// same file, else relative to folder (absolute where no relative path reaches it).
std::string TextureNameIn(const std::string& folder, const MaterialTexture& texture);

// A material of the scene material library: for the plug-in, only a name.
class Material final : public Mtl {
public:
    explicit Material(std::string name) : name_(std::move(name)) {}
    Material(const Material&) = delete;
    Material& operator=(const Material&) = delete;

    const char* GetName() override { return name_.c_str(); }
    const std::string& Name() const { return name_; }
    const MaterialLook& Look() const { return look_; }
    void SetLook(const MaterialLook& look) { look_ = look; }

private:
    std::string name_;
    MaterialLook look_;
};

// The scene material library, in order. Materials keep their addresses for the life of
// the library, so nodes and undo steps may point at them.
class MaterialLibrary final : public MtlBaseLib {
public:
    MaterialLibrary() = default;
    MaterialLibrary(const MaterialLibrary&) = delete;
    MaterialLibrary& operator=(const MaterialLibrary&) = delete;

    int Count() override { return static_cast<int>(materials_.size()); }
    // None outside 0 to Count() - 1.
    Mtl* operator[](int i) override;
    // Names compare byte for byte; the first of equal names wins.
    int FindMtlByName(const char* name) override;
    // The same rule for names that may hold zero bytes; none when there is no such name.
    Material* Find(std::string_view name);
    // Its position; -1 when there is no such name.
    int Position(std::string_view name) const;

    Material& Add(std::string name);
    std::size_t Size() const { return materials_.size(); }
    const Material& At(std::size_t i) const { return materials_[i]; }
    Material& At(std::size_t i) { return materials_[i]; }

private:
    std::deque<Material> materials_;
    // Position of the first material of each name; the names live in materials_, whose
    // elements never move.
    std::unordered_map<std::string_view, int> byName_;
};

}  // namespace scene
