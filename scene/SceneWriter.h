#pragma once
#include "scene/FileError.h"
#include "scene/Scene.h"
#include "scene/TextOut.h"

namespace scene {

// Writes the scene's file text to out. No error on success, otherwise an encoding error
// with its place ("root.children[1].name").
FileError WriteScene(const Scene& scene, TextOut& out);

}  // namespace scene
