/*
 * Maps a path's extension to a format and derives from it what can be read and written, with the
 * texts for a refusal. No file's content is looked at. FormatOf has no failure: an unknown
 * extension counts as Json, so CanWrite has to look at the extension again.
 */
#include "scenefiles/SceneFormat.h"

#include "files/AtomicFile.h"
#include "files/Extensions.h"

namespace scenefiles {

SceneFormat FormatOf(std::string_view path) {
    if (files::HasExtension(path, ".dxf")) return SceneFormat::Drawing;
    if (files::HasExtension(path, ".glb")) return SceneFormat::GltfBinary;
    if (files::HasExtension(path, ".gltf")) return SceneFormat::GltfEmbedded;
    return SceneFormat::Json;
}

bool CanRead(SceneFormat format) {
    return format == SceneFormat::Json || format == SceneFormat::Drawing;
}

bool CanWrite(std::string_view path) {
    // Tested before the extension, since /dev/stdout has none and would be refused below.
    if (files::WritesInPlace(std::string(path))) return true;
    const SceneFormat format = FormatOf(path);
    // "house.obj" also arrives here as Json, and is refused because it does not end in .json.
    if (format == SceneFormat::Json) return files::HasExtension(path, ".json");
    return format != SceneFormat::Drawing;
}

std::string UnwritableText(std::string_view path) {
    const std::string extension = files::ExtensionOf(path);
    const std::string what =
        extension.empty() ? "a file without an extension (\"" + std::string(path) + "\")"
                          : "\"" + extension + "\" files";
    return "cannot write " + what + ": use .json, .glb or .gltf";
}

std::string UnreadableText(std::string_view path) {
    return "cannot read glTF files (\"" + std::string(path) +
           "\"): use a .json scene or a .dxf drawing";
}

}  // namespace scenefiles
