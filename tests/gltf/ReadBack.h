#pragma once
// Written glTF files taken apart again, so tests can look at what a viewer would see.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "gltf/GltfFile.h"
#include "scene/Scene.h"

namespace gltf_samples {

using Vec3 = std::array<double, 3>;

struct ReadBack {
    nlohmann::json json;
    std::string data;  // the buffer's bytes

    // The floats of each element of a VEC3 or VEC2 accessor, one element after the other.
    std::vector<float> Floats(std::size_t accessor) const;
    std::vector<std::uint32_t> Indices(std::size_t accessor) const;
    // The first node of this name; -1 when there is none.
    int NodeNamed(const std::string& name) const;
    std::vector<std::string> ChildNames(std::size_t node) const;
    // Where the node's mesh vertices are in the file's world (Y up).
    // Every primitive's.
    std::vector<Vec3> WorldPositions(std::size_t node) const;
    // Of every node with a mesh, as a viewer places them.
    std::vector<Vec3> AllWorldPositions() const;
};

// Fails the running test when the container is broken.
ReadBack FromBinary(const std::string& bytes);
ReadBack FromEmbedded(const std::string& text);
// Writes the scene in the container and reads it back.
ReadBack WriteAndRead(const scene::Scene& scene, gltf::Container container, const gltf::WriteOptions& options = {});

std::string DecodeBase64(const std::string& text);

// The scene node's mesh vertices in the drawing's world (Z up), every ancestor's
// transform applied.
std::vector<Vec3> DrawingWorldPositions(const scene::Node& node);

// The mesh vertices of every shown node with an object, in the drawing's world, at
// every place the scene shows it: a block definition where each insert places it.
std::vector<Vec3> ShownWorldPositions(const scene::Scene& scene);

}  // namespace gltf_samples
