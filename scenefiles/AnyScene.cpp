/*
 * Reads a scene, or writes one, with the module that fits its path's extension: DXF, JSON or glTF.
 * Reading settles the format first, so a format without a reader is refused before the file is
 * opened. A JSON scene's textures are checked before the scene is handed on. Failures come back as
 * a files::FileError, and on a failed read the scene stays null, which is what the result's bool
 * tests.
 */
#include "scenefiles/AnyScene.h"

#include <utility>

#include "dxf/DrawingFile.h"
#include "gltf/GltfFile.h"
#include "gltf/ImageFile.h"
#include "scenefiles/SceneFormat.h"
#include "scenejson/SceneFile.h"

namespace scenefiles {
namespace {

// A file named with an extension no reader or writer takes: the text says which do.
files::FileError FormatError(std::string text) {
    files::FileError error;
    error.kind = files::FileErrorKind::Format;
    error.detail = std::move(text);
    return error;
}

AnySceneRead ReadDrawing(const std::string& path, const ReadOptions& options) {
    dxf::ReadOptions drawingOptions;
    drawingOptions.filteredPalette = options.filteredPalette;
    drawingOptions.units = options.units;
    dxf::DrawingReadResult read = dxf::ReadDrawingFile(path, drawingOptions);
    AnySceneRead result;
    result.drawing = true;
    if (!read) {
        result.error = std::move(read.error);
        return result;
    }
    result.scene = std::move(read.scene);
    result.skipped = dxf::SkippedSummary(read.skipped);
    result.notes = std::move(read.notes);
    if (read.unitless) {
        result.notes.emplace_back("the drawing names no unit ($INSUNITS): its coordinates are taken as metres; "
                               "--units UNIT (mm, cm, m, in, ft, ...) says otherwise");
    }
    return result;
}

// The images a scene file's materials name, each checked as a library file's are; none
// when all are images.
files::FileError CheckTextures(const scene::Scene& scene, const std::string& path) {
    const scene::MaterialLibrary& library = scene.Library();
    // Stops at the first bad image, so one problem is reported however many there are. The index
    // in the place counts from 0: the third material gives "materials[2].texture".
    for (std::size_t i = 0; i < library.Size(); ++i) {
        const std::optional<scene::MaterialTexture>& texture = library.At(i).Look().texture;
        if (!texture) continue;
        const std::string error = gltf::CheckImageFile(texture->file);
        if (error.empty()) continue;
        files::FileError problem;
        problem.kind = files::FileErrorKind::Content;
        problem.file = path;
        problem.place = "materials[" + std::to_string(i) + "].texture";
        problem.detail = texture->written + ": " + error;
        return problem;
    }
    return {};
}

}  // namespace

AnySceneRead ReadAnyScene(const std::string& path, const ReadOptions& options) {
    const SceneFormat format = FormatOf(path);
    if (format == SceneFormat::Drawing) return ReadDrawing(path, options);
    AnySceneRead result;
    if (!CanRead(format)) {
        result.error = FormatError(UnreadableText(path));
        return result;
    }
    scenejson::SceneReadResult read = scenejson::ReadSceneFile(path);
    if (!read) {
        result.error = std::move(read.error);
        return result;
    }
    // Checked while read still owns the scene, so a bad image returns an error without a scene.
    result.error = CheckTextures(*read.scene, path);
    if (result.error) return result;
    result.scene = std::move(read.scene);
    // A drawing gets its unit through its reader's options; a scene file's own unit is replaced
    // here, after the read.
    if (options.units) result.scene->SetUnits(options.units);
    result.record = std::move(read.record);
    return result;
}

files::FileError WriteAnyScene(const scene::Scene& scene, const std::string& path,
                               const scenejson::SceneRecord* record, const gltf::WriteOptions& gltfOptions) {
    if (!CanWrite(path)) return FormatError(UnwritableText(path));
    // The scene knows its unit: that decides the scale to metres.
    gltf::WriteOptions options = gltfOptions;
    // Set on a copy, whatever metresPerUnit the caller gave, so the scale cannot disagree with the
    // scene's unit.
    options.metresPerUnit = scene::MetresPer(scene.Units().value_or(scene::LengthUnit::Metres));
    switch (FormatOf(path)) {
        case SceneFormat::GltfBinary:
            return gltf::WriteGltfFile(scene, path, gltf::Container::Binary, options).error;
        case SceneFormat::GltfEmbedded:
            return gltf::WriteGltfFile(scene, path, gltf::Container::Embedded, options).error;
        // Besides .json, this takes paths that CanWrite allows because they are written in place:
        // a pipe named out.dxf gets a JSON scene.
        default:
            return scenejson::WriteSceneFile(scene, path, record).error;
    }
}

}  // namespace scenefiles
