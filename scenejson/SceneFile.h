#pragma once
// Scene files: JSON documents holding the material library, the material-library
// directory and the node hierarchy. Writing a scene that was read keeps every key of
// the file, known or not, in its order, when the writer is given the record of the read;
// only what changed in the scene differs. A scene that differs from its file in node
// materials alone is then written as the file's own bytes with the changed materials put
// in. Without a record a scene is written in the writer's own form.
#include <memory>
#include <string>
#include <string_view>

#include "files/FileError.h"
#include "scene/Scene.h"

namespace scenejson {

class SceneRecord;

struct SceneReadResult {
    // None when the file could not be read.
    std::unique_ptr<scene::Scene> scene;
    // What the file held, for the writers: its form, and its bytes where they were read
    // by the fast reader.
    std::shared_ptr<const SceneRecord> record;
    // Why it could not be read: open, read, syntax, content or unexpected.
    files::FileError error;

    explicit operator bool() const { return scene != nullptr; }
};

SceneReadResult ReadSceneFile(const std::string& path);
// Reads a scene from text; fileName names it in errors and folder is where a relative
// material-library directory lies.
SceneReadResult ReadSceneText(std::string_view text, const std::string& fileName,
                              const std::string& folder = {});

struct SceneWriteResult {
    // None when the file was written.
    files::FileError error;

    explicit operator bool() const { return !error; }
};

// Writes through a temporary file in the same folder and a rename: on failure the file
// at path is left as it was. record: that of the scene's read, where it was read.
SceneWriteResult WriteSceneFile(const scene::Scene& scene, const std::string& path,
                                const SceneRecord* record = nullptr);

struct SceneTextResult {
    std::string text;
    // None on success; an encoding error when a text of the scene is not valid UTF-8.
    files::FileError error;

    explicit operator bool() const { return !error; }
};

SceneTextResult WriteSceneText(const scene::Scene& scene, const SceneRecord* record = nullptr);

}  // namespace scenejson
