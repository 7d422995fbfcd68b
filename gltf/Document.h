#pragma once
// A scene as a glTF document: its JSON text and the binary data the text describes. It
// refers to the scene's meshes, so the scene must outlive it.
#include <cstdint>
#include <string>

#include "files/FileError.h"
#include "gltf/FlatMesh.h"
#include "gltf/GltfFile.h"
#include "scene/Scene.h"

namespace gltf {

struct Document {
    // Ends with the buffer, the last member: "buffers":[{"byteLength":N}]} when there
    // is data, so a container may add to the buffer's object.
    std::string json;
    MeshBuffer buffer;

    std::size_t BufferBytes() const {
        return buffer.VertexBytes() + buffer.Indices().size() * sizeof(std::uint32_t);
    }
};

// None on success; an encoding error for a name that is not valid UTF-8, a content error
// for a mesh that refers to vertices it lacks, each with its place
// ("root.children[1].name").
files::FileError BuildDocument(const scene::Scene& scene, Document& document, const WriteOptions& options = {});

}  // namespace gltf
