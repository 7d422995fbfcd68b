#pragma once
#include <string>

#include "scene/Scene.h"
#include "scene/TextOut.h"

namespace scene {

// Writes the scene's file text to out. Empty on success, otherwise the place and the
// reason ("root.children[1].name: not valid UTF-8 text").
std::string WriteScene(const Scene& scene, TextOut& out);

}  // namespace scene
