#pragma once
// The format of a scene file, by its extension.
#include <string>
#include <string_view>

namespace scenefiles {

enum class SceneFormat {
    Json,          // our scene files, and any name without a known extension
    Drawing,       // .dxf
    GltfBinary,    // .glb
    GltfEmbedded,  // .gltf
};

// Extensions compare in any case.
SceneFormat FormatOf(std::string_view path);
bool CanRead(SceneFormat format);
// A name without an extension, or with an unknown one, is no file the writers know;
// a device or a FIFO (/dev/stdout, a pipe) takes a scene file whatever its name.
bool CanWrite(std::string_view path);

// "cannot write \".obj\" files: use .json, .glb or .gltf", for a path CanWrite refuses.
std::string UnwritableText(std::string_view path);
// "cannot read glTF files (\"done.glb\"): use a .json scene or a .dxf drawing".
std::string UnreadableText(std::string_view path);

}  // namespace scenefiles
