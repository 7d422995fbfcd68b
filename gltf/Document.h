#pragma once
// A scene as a glTF document: its JSON text and the binary data the text describes. It
// refers to the scene's meshes, so the scene must outlive it.
#include <cstdint>
#include <string>
#include <vector>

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
    // The textures' images that lie in the buffer, after the meshes' data, each padded
    // to four bytes; none in a .gltf file, whose images are data URIs of their own.
    std::vector<std::string> images;

    std::size_t MeshBytes() const {
        return buffer.VertexBytes() + buffer.Indices().size() * sizeof(std::uint32_t) +
               buffer.Uvs().size() * sizeof(float);
    }
    std::size_t BufferBytes() const {
        std::size_t bytes = MeshBytes();
        for (const std::string& image : images) bytes += Padded(image.size());
        return bytes;
    }
    static std::size_t Padded(std::size_t size) { return (size + 3) & ~std::size_t{3}; }
};

// None on success; an encoding error for a name that is not valid UTF-8, a content error
// for a mesh that refers to vertices it lacks or a texture whose image cannot be read,
// each with its place ("root.children[1].name", "materials[2].texture").
files::FileError BuildDocument(const scene::Scene& scene, Document& document, Container container,
                               const WriteOptions& options = {});

}  // namespace gltf
