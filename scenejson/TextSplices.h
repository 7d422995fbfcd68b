#pragma once
// Where each node's material stands in the text of a scene file, found by a walk over the
// text itself: what the fast reader notes as it reads, for builds without it. The scene is
// the one just read from the text, which names each node's material.
#include <optional>
#include <string_view>
#include <vector>

#include "scene/Scene.h"
#include "scenejson/MaterialSplice.h"

namespace scenejson {

// One splice per node, in the scene's node order, placed as the fast reader places them;
// none when the text is not one whose bytes can be kept (a key with an escape, a node the
// walk and the scene do not agree on, a file too large for a splice).
std::optional<std::vector<MaterialSplice>> FindTextSplices(std::string_view text,
                                                           const scene::Scene& scene);

}  // namespace scenejson
