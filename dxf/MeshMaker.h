#pragma once
// Builds a mesh face by face: vertices appended, faces of their indices, and the shapes
// that extrude an outline.
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "dxf/Vector.h"
#include "scene/NodeDetail.h"

namespace dxf {

class MeshMaker {
public:
    explicit MeshMaker(scene::MeshData& mesh) : mesh_(mesh) {}

    std::uint32_t Vertex(Vec3 p);
    // count points at once; returns the index of the first.
    std::uint32_t Vertices(const Vec3* points, std::size_t count);
    void Face(std::initializer_list<std::uint32_t> indices);
    void Face(const std::vector<std::uint32_t>& indices);
    // Room for vertices, face indices and faces more, so that nothing grows twice.
    void Reserve(std::size_t vertices, std::size_t indices, std::size_t faces);
    // The points of path and the same moved by offset; a quad for each step of the path.
    // Returns the index of the first point.
    std::uint32_t Extrude(const std::vector<Vec3>& path, bool closed, Vec3 offset);
    // The closed outline extruded, with its bottom and top.
    void Prism(const std::vector<Vec3>& outline, Vec3 offset);
    // The outline as one face, or as a prism when offset is not zero.
    void Plate(const std::vector<Vec3>& outline, Vec3 offset);
    // The vertices from fromVertex on, from the object coordinates of ocs to the world.
    void ToWorld(const Ocs& ocs, std::size_t fromVertex = 0);

private:
    scene::MeshData& mesh_;
};

}  // namespace dxf
