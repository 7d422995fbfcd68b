#include "scenefiles/AnyScene.h"

#include <utility>

#include "dxf/DrawingFile.h"
#include "gltf/GltfFile.h"
#include "scenefiles/SceneFormat.h"
#include "scenejson/SceneFile.h"

namespace scenefiles {
namespace {

AnySceneRead ReadDrawing(const std::string& path, const ReadOptions& options) {
    dxf::ReadOptions drawingOptions;
    drawingOptions.filteredPalette = options.filteredPalette;
    dxf::DrawingReadResult read = dxf::ReadDrawingFile(path, drawingOptions);
    AnySceneRead result;
    result.drawing = true;
    if (!read) {
        result.error = read.error.Text();
        return result;
    }
    result.scene = std::move(read.scene);
    result.skipped = dxf::SkippedSummary(read.skipped);
    return result;
}

}  // namespace

AnySceneRead ReadAnyScene(const std::string& path, const ReadOptions& options) {
    const SceneFormat format = FormatOf(path);
    if (format == SceneFormat::Drawing) return ReadDrawing(path, options);
    AnySceneRead result;
    if (!CanRead(format)) {
        result.error = UnreadableText(path);
        return result;
    }
    scenejson::SceneReadResult read = scenejson::ReadSceneFile(path);
    if (!read) {
        result.error = read.error.Text();
        return result;
    }
    result.scene = std::move(read.scene);
    return result;
}

std::string WriteAnyScene(const scene::Scene& scene, const std::string& path) {
    if (!CanWrite(path)) return UnwritableText(path);
    switch (FormatOf(path)) {
        case SceneFormat::GltfBinary:
            return gltf::WriteGltfFile(scene, path, gltf::Container::Binary).error.Text();
        case SceneFormat::GltfEmbedded:
            return gltf::WriteGltfFile(scene, path, gltf::Container::Embedded).error.Text();
        default:
            return scenejson::WriteSceneFile(scene, path).error.Text();
    }
}

}  // namespace scenefiles
