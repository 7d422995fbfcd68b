#pragma once
#include <cstddef>
#include <functional>
#include <string_view>
#include <vector>

#include "scene/MaterialSplice.h"
#include "scene/Scene.h"
#include "scene/TextOut.h"

namespace scene {

// Writes the bytes of source, the file scene was read from, to out, with the materials
// that changed since put in: a "material" value replaced, or a member added in the
// writer's form where a node had none. splices as ReadSceneFast found them; passed is
// told now and then how far the source has been copied. False, with nothing written,
// when a name to put in is not valid UTF-8 (the writer of a new file then says where).
bool SpliceMaterials(const Scene& scene, std::string_view source,
                     const std::vector<MaterialSplice>& splices, TextOut& out,
                     const std::function<void(std::size_t)>& passed = {});

}  // namespace scene
