#pragma once
// Scene files read and written by their bytes, where the build has the fast reader
// (simdjson). Elsewhere neither is done and scenes are read and written as documents.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "files/TextOut.h"
#include "scenejson/SceneFile.h"
#include "scenejson/SceneRecord.h"

namespace scenejson {

// The file's scene; none when it is not one this reads (an error, a pipe, a shape of
// file the fast reader leaves to the reading of text), which is then read as text.
std::optional<SceneReadResult> ReadSceneFileByBytes(const std::string& path);

// Writes the scene as the bytes of its file with the changed materials put in, when
// record allows it (SceneRecord::ChangedMaterials) and its file is still as it was.
// False, with nothing written, when the scene must be written anew; always without a
// record.
bool WriteSceneByBytes(const scene::Scene& scene, const SceneRecord* record, files::TextOut& out);

// The record of a scene read as text with form from the file at path, which stamp says
// was as it is now. In builds without the fast reader it keeps the file's bytes as the
// fast reader's record does, unless they cannot be kept (a node with a transform, a mesh or
// a drawing origin, whose changes no record follows); elsewhere, and then, it holds the
// form alone.
std::shared_ptr<const SceneRecord> RecordOfText(const scene::Scene& scene, SceneForm form,
                                                std::string_view text, const std::string& path,
                                                const FileStamp& stamp);

// The state of the file at path; none when it is no regular file or cannot be looked at.
std::optional<FileStamp> StampOf(const std::string& path);

// The folder a relative material-library directory of the file at path lies in.
std::string SceneFolderOf(const std::string& path);

}  // namespace scenejson
