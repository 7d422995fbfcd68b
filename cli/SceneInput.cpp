/*
 * Gives the subcommands that take a scene their common options and one way to open it. The Add
 * functions bind an option to the caller's string, which must outlive the parsing.
 * OpenCommandScene then does the reading and tells err what the user should know.
 */
#include "cli/SceneInput.h"

#include "cli/OutputTarget.h"

#include <ostream>
#include <utility>

#include <CLI/CLI.hpp>

#include "scenefiles/SceneFormat.h"

namespace cli {

CLI::Option* AddMaterialsOption(CLI::App& command, std::string& path) {
    return command.add_option(
        "--materials", path,
        "Material library (JSON: names, or objects with name, color, metallic, roughness); "
        "a drawing without one takes the table's names");
}

CLI::Option* AddUnitsOption(CLI::App& command, std::string& unit) {
    return command.add_option("--units", unit,
                              "The unit of the scene's coordinates, over what the drawing says (" +
                                  scene::UnitSymbols() + "); glTF files are in metres")
        ->check(CLI::Validator(
            [](std::string& name) {
                // Only whether the name is known matters here; the string keeps the name, and
                // UnitsOf looks it up again after parsing.
                return scene::UnitNamed(name) ? std::string()
                                              : "unknown unit \"" + name + "\": use one of " + scene::UnitSymbols();
            },
            "UNIT"));
}

std::optional<scene::LengthUnit> UnitsOf(const std::string& unit) {
    return unit.empty() ? std::nullopt : scene::UnitNamed(unit);
}

CLI::Option* AddLayersOption(CLI::App& command, std::string& path, const std::string& description) {
    CLI::Option* layers = command.add_option("--layers", path, description);
    // With empty names refused, a path that started empty and still is after parsing means the
    // option was not given.
    RefuseEmpty(*layers);
    return layers;
}

CLI::Option* CheckWritable(CLI::Option* option) {
    return option->check(CLI::Validator(
        [](std::string& path) {
            // "-" is let through first, since it has no extension that CanWrite could judge.
            return path == kStandardOutput || scenefiles::CanWrite(path) ? std::string() : scenefiles::UnwritableText(path);
        },
        "FILE.json|.glb|.gltf"));
}

const char* WrittenKind(const std::string& path) {
    const scenefiles::SceneFormat format = scenefiles::FormatOf(path);
    const bool gltf = format == scenefiles::SceneFormat::GltfBinary ||
                      format == scenefiles::SceneFormat::GltfEmbedded;
    // Every format other than the two glTF ones, binary and embedded, is called a "scene".
    return gltf ? "glTF" : "scene";
}

scenefiles::AnySceneRead OpenCommandScene(const scenefiles::OpenRequest& request, std::ostream& err,
                                          bool quiet) {
    scenefiles::AnySceneRead read = scenefiles::OpenScene(request);
    // An error is told even when quiet, which holds back only the skipped entities and the notes.
    // The caller must still test the returned read before using its scene.
    if (!read) {
        err << "chromabind: " << read.error << '\n';
        return read;
    }
    if (!quiet && !read.skipped.empty()) err << request.scenePath << ": " << read.skipped << '\n';
    if (!quiet) {
        for (const std::string& note : read.notes) err << request.scenePath << ": " << note << '\n';
    }
    return read;
}

}  // namespace cli
