#pragma once
#include "files/FileError.h"
#include "files/TextOut.h"
#include "scene/Scene.h"

namespace scenejson {

// Writes the scene's file text to out. No error on success, otherwise an encoding error
// with its place ("root.children[1].name").
files::FileError WriteScene(const scene::Scene& scene, files::TextOut& out);

}  // namespace scenejson
