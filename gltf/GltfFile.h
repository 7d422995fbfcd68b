#pragma once
// glTF 2.0 files of a scene, for viewers and 3D tools outside the host. The drawing's
// Z up becomes glTF's Y up at the root, and its unit metres; meshes are triangulated,
// their vertices shared by faces of one surface, near their node's origin; every library
// material a mesh uses becomes a glTF material of the same name, and meshes without one
// share a material per wire colour. Nodes that do not render are left out (but kept as
// transform nodes when nodes below them render). WriteOptions say what is merged.
#include <optional>
#include <string>
#include <string_view>

#include "files/FileError.h"
#include "gltf/WriteOptions.h"
#include "scene/Scene.h"

namespace gltf {

enum class Container {
    Binary,    // .glb: JSON and data in one binary file
    Embedded,  // .gltf: JSON text with the data as a base64 data URI
};

// The container a file name asks for by its extension (.glb or .gltf, in any case);
// none for any other name.
std::optional<Container> ContainerFor(std::string_view path);

struct GltfBytes {
    std::string bytes;
    // None on success; an encoding error for a text that is not valid UTF-8 and a content
    // error for a mesh that refers to vertices it lacks or a node placed beyond the range
    // of the file's numbers, each with its place ("root.children[1].name").
    files::FileError error;

    explicit operator bool() const { return !error; }
};

GltfBytes WriteGltfBytes(const scene::Scene& scene, Container container, const WriteOptions& options = {});

struct GltfWriteResult {
    // None when the file was written; otherwise as for GltfBytes, or a failure of the file
    // system's (creating the temporary file, writing, replacing the file), naming the file.
    files::FileError error;

    explicit operator bool() const { return !error; }
};

// Writes through a temporary file in the same folder and a rename: on failure the file
// at path is left as it was.
GltfWriteResult WriteGltfFile(const scene::Scene& scene, const std::string& path, Container container,
                              const WriteOptions& options = {});

}  // namespace gltf
