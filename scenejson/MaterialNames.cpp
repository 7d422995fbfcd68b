/*
 * Finds a material's name in a table built once from the library, or asks the material itself, and
 * keeps the last answer; the views borrow their text from the materials.
 */
#include "scenejson/MaterialNames.h"

namespace scenejson {

MaterialNames::MaterialNames(const scene::MaterialLibrary& library) {
    names_.reserve(library.Size());
    for (std::size_t i = 0; i < library.Size(); ++i) {
        const scene::Material& material = library.At(i);
        names_.emplace(&material, material.Name());
    }
}

std::string_view MaterialNames::Of(Mtl* mtl) {
    if (mtl == last_) return lastName_;
    const auto found = names_.find(mtl);
    last_ = mtl;
    lastName_ = found != names_.end() ? found->second : std::string_view(mtl->GetName());
    return lastName_;
}

}  // namespace scenejson
