#include "scenefiles/SceneFormat.h"


#include <cctype>

#include "files/AtomicFile.h"

namespace scenefiles {
namespace {

std::string Lower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

}  // namespace

std::string ExtensionOf(std::string_view path) {
    const auto slash = path.find_last_of("/\\");
    const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    const auto dot = name.find_last_of('.');
    if (dot == std::string_view::npos || dot == 0) return std::string();
    return std::string(name.substr(dot));
}

bool HasExtension(std::string_view path, std::string_view extension) {
    return Lower(ExtensionOf(path)) == Lower(extension);
}

SceneFormat FormatOf(std::string_view path) {
    const std::string extension = Lower(ExtensionOf(path));
    if (extension == ".dxf") return SceneFormat::Drawing;
    if (extension == ".glb") return SceneFormat::GltfBinary;
    if (extension == ".gltf") return SceneFormat::GltfEmbedded;
    return SceneFormat::Json;
}

bool CanRead(SceneFormat format) {
    return format == SceneFormat::Json || format == SceneFormat::Drawing;
}

bool CanWrite(std::string_view path) {
    if (files::WritesInPlace(std::string(path))) return true;
    const SceneFormat format = FormatOf(path);
    if (format == SceneFormat::Json) return HasExtension(path, ".json");
    return format != SceneFormat::Drawing;
}

std::string UnwritableText(std::string_view path) {
    const std::string extension = ExtensionOf(path);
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
