#pragma once
// One scene model whatever the file: JSON scene files and DXF drawings are read, JSON
// scene files and glTF written, each by its extension.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "files/FileError.h"
#include "gltf/WriteOptions.h"
#include "scene/Scene.h"

namespace scenejson {
class SceneRecord;
}

namespace scenefiles {

struct ReadOptions {
    // Drawings: wire colours from the gamma-filtered palette (the run's default) or the
    // plain one, so that the run's matching gives back each entity's ACI number.
    bool filteredPalette = true;
    // The unit of the scene's coordinates, over what the drawing or the scene file says.
    std::optional<scene::LengthUnit> units;
};

struct AnySceneRead {
    // None when the file could not be read.
    std::unique_ptr<scene::Scene> scene;
    // What a scene file held, for its writer to keep its form and, where they can be,
    // its bytes; none for other files.
    std::shared_ptr<const scenejson::SceneRecord> record;
    // The file, the place and what was wrong: "house.dxf: line 12: expected ...".
    files::FileError error;
    // Drawings: "3 ACIS solids, 120 texts skipped"; empty when nothing was.
    std::string skipped;
    // Drawings: what the reader assumed, one line each ("its coordinates are taken as metres ...").
    std::vector<std::string> notes;
    bool drawing = false;

    explicit operator bool() const { return scene != nullptr; }
};

AnySceneRead ReadAnyScene(const std::string& path, const ReadOptions& options = {});

// None when the file was written. A path whose extension no writer knows is refused
// before anything is written. record: that of the scene's read, where there is one.
// glTF files are written as gltfOptions say, in metres: the scene's coordinates are
// scaled from its unit (metres when it names none).
files::FileError WriteAnyScene(const scene::Scene& scene, const std::string& path,
                               const scenejson::SceneRecord* record = nullptr,
                               const gltf::WriteOptions& gltfOptions = {});

}  // namespace scenefiles
