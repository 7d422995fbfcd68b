#pragma once
#include "files/FileError.h"
#include "files/TextOut.h"
#include "scene/Scene.h"
#include "scenejson/FileForm.h"

namespace scenejson {

// Writes the scene's file text to out, in form where a read gave one, in the writer's own
// otherwise. No error on success, otherwise an encoding error with its place
// ("root.children[1].name"). folder: that of the file written (empty for the current
// one), which the names of textures are made relative to.
files::FileError WriteScene(const scene::Scene& scene, const SceneForm* form, files::TextOut& out,
                            const std::string& folder = {});

}  // namespace scenejson
