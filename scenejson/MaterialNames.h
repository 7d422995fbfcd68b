#pragma once
// The names writers give node materials: the library's own text, so a name holding a
// zero byte is written whole, not cut where a C string ends.
#include <string_view>
#include <unordered_map>

#include "scene/Material.h"

class Mtl;

namespace scenejson {

class MaterialNames {
public:
    explicit MaterialNames(const scene::MaterialLibrary& library);
    // The name of a library material; for any other, the name it reports.
    std::string_view Of(Mtl* mtl);

private:
    std::unordered_map<const Mtl*, std::string_view> names_;
    // Neighbouring nodes mostly share a material.
    const Mtl* last_ = nullptr;
    std::string_view lastName_;
};

}  // namespace scenejson
