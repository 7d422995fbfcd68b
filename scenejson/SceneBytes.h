#pragma once
// Scene files read and written by their bytes, where the build has the fast reader
// (simdjson). Elsewhere neither is done and scenes are read and written as documents.
#include <optional>
#include <string>

#include "files/TextOut.h"
#include "scenejson/SceneFile.h"

namespace scenejson {

// The file's scene; none when it is not one this reads (an error, a pipe, a shape of
// file the fast reader leaves to the reading of text), which is then read as text.
std::optional<SceneReadResult> ReadSceneFileByBytes(const std::string& path);

// Writes the scene as the bytes of its file with the changed materials put in, when
// record allows it (SceneRecord::ChangedMaterials) and its file is still as it was.
// False, with nothing written, when the scene must be written anew; always without a
// record.
bool WriteSceneByBytes(const scene::Scene& scene, const SceneRecord* record, files::TextOut& out);

// The folder a relative material-library directory of the file at path lies in.
std::string SceneFolderOf(const std::string& path);

}  // namespace scenejson
