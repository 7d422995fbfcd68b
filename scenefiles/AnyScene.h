#pragma once
// One scene model whatever the file: JSON scene files and DXF drawings are read, JSON
// scene files and glTF written, each by its extension.
#include <memory>
#include <string>

#include "gltf/WriteOptions.h"
#include "scene/Scene.h"

namespace scenefiles {

struct ReadOptions {
    // Drawings: wire colours from the gamma-filtered palette (the run's default) or the
    // plain one, so that the run's matching gives back each entity's ACI number.
    bool filteredPalette = true;
};

struct AnySceneRead {
    // None when the file could not be read.
    std::unique_ptr<scene::Scene> scene;
    // "house.dxf: line 12: expected ...": the file, the place and what was wrong.
    std::string error;
    // Drawings: "3 ACIS solids, 120 texts skipped"; empty when nothing was.
    std::string skipped;
    bool drawing = false;

    explicit operator bool() const { return scene != nullptr; }
};

AnySceneRead ReadAnyScene(const std::string& path, const ReadOptions& options = {});

// Empty when the file was written; the error's text otherwise. A path whose extension
// no writer knows is refused before anything is written. glTF files are written as
// gltfOptions say.
std::string WriteAnyScene(const scene::Scene& scene, const std::string& path,
                          const gltf::WriteOptions& gltfOptions = {});

}  // namespace scenefiles
