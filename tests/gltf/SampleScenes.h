#pragma once
// Small scenes that between them hold every kind of node, face and material the glTF
// writer handles; the validator run and the read-back tests share them.
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "scene/Scene.h"

namespace gltf_samples {

using Faces = std::vector<std::vector<std::uint32_t>>;

scene::MeshData MeshOf(const std::vector<double>& positions, const Faces& faces);
// The node becomes geometry with this mesh.
scene::Node& WithMesh(scene::Node& node, const scene::MeshData& mesh);
scene::Node& WithTransform(scene::Node& node, const scene::Transform& transform);

scene::Transform Translation(double x, double y, double z);
scene::Transform Scale(double x, double y, double z);
// About Z, in degrees.
scene::Transform Turn(double degrees);

// A unit square in the XY plane, as one quad.
scene::MeshData Square();

struct Sample {
    std::string name;
    std::function<std::unique_ptr<scene::Scene>()> make;
};

// Triangles, quads, convex and concave polygons, degenerate faces.
std::unique_ptr<scene::Scene> FacesScene();
// Nested transforms, mirrored and sheared nodes, groups, a camera.
std::unique_ptr<scene::Scene> HierarchyScene();
// Library materials with full, partial and no looks; nodes without one by wire colour;
// names beyond ASCII.
std::unique_ptr<scene::Scene> MaterialsScene();
// Nodes that do not render: left out, or kept for nodes below them that do.
std::unique_ptr<scene::Scene> NonRenderableScene();
// A drawing's layers and entities with their origin.
std::unique_ptr<scene::Scene> DrawingScene();
// Materials that look like what they are: see-through, textured (two of them with one
// image), single-sided, alight.
std::unique_ptr<scene::Scene> LooksScene();
// A small PNG in the temporary folder, this process's own; its path.
std::string SampleImageFile();

const std::vector<Sample>& Samples();

}  // namespace gltf_samples
