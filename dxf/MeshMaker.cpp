/*
 * Appends to a mesh owned by the caller: positions holds three numbers a vertex, faceIndices the
 * corners of the faces end to end, and faceSizes how many of them each face takes. Prism() relies
 * on the order in which Extrude() lays its points, first the path, then its moved copy. ToWorld()
 * converts in place, so it must run once for the same vertices.
 */
#include "dxf/MeshMaker.h"

namespace dxf {

std::uint32_t MeshMaker::Vertex(Vec3 p) {
    const auto index = static_cast<std::uint32_t>(mesh_.positions.size() / 3);
    mesh_.positions.push_back(p.x);
    mesh_.positions.push_back(p.y);
    mesh_.positions.push_back(p.z);
    return index;
}

std::uint32_t MeshMaker::Vertices(const Vec3* points, std::size_t count) {
    const auto first = static_cast<std::uint32_t>(mesh_.positions.size() / 3);
    mesh_.positions.resize(mesh_.positions.size() + 3 * count);
    // Taken after the resize, which may move the storage.
    double* to = mesh_.positions.data() + std::size_t{first} * 3;
    for (std::size_t i = 0; i < count; ++i, to += 3) {
        to[0] = points[i].x;
        to[1] = points[i].y;
        to[2] = points[i].z;
    }
    return first;
}

void MeshMaker::Face(std::initializer_list<std::uint32_t> indices) {
    for (const std::uint32_t index : indices) mesh_.faceIndices.push_back(index);
    mesh_.faceSizes.push_back(static_cast<std::uint32_t>(indices.size()));
}

void MeshMaker::Face(const std::vector<std::uint32_t>& indices) {
    mesh_.faceIndices.insert(mesh_.faceIndices.end(), indices.begin(), indices.end());
    mesh_.faceSizes.push_back(static_cast<std::uint32_t>(indices.size()));
}

void MeshMaker::Reserve(std::size_t vertices, std::size_t indices, std::size_t faces) {
    mesh_.positions.reserve(mesh_.positions.size() + 3 * vertices);
    mesh_.faceIndices.reserve(mesh_.faceIndices.size() + indices);
    mesh_.faceSizes.reserve(mesh_.faceSizes.size() + faces);
}

std::uint32_t MeshMaker::Extrude(const std::vector<Vec3>& path, bool closed, Vec3 offset) {
    const auto count = static_cast<std::uint32_t>(path.size());
    // Makes room for Prism() too: four indices a side and two a point for both ends give six, and
    // the ends are the two extra faces.
    Reserve(2 * path.size(), 6 * path.size(), path.size() + 2);
    const auto first = static_cast<std::uint32_t>(mesh_.VertexCount());
    for (const Vec3& p : path) Vertex(p);
    for (const Vec3& p : path) Vertex(p + offset);
    // A lone point has no step to make a quad of; its vertices stay in the mesh.
    if (count < 2) return first;
    const std::uint32_t steps = closed ? count : count - 1;
    for (std::uint32_t i = 0; i < steps; ++i) {
        const std::uint32_t next = (i + 1) % count;
        // On a closed path of 4 points with first 0, the last step wraps round to give 3, 0, 4, 7.
        Face({first + i, first + next, first + count + next, first + count + i});
    }
    return first;
}

void MeshMaker::Prism(const std::vector<Vec3>& outline, Vec3 offset) {
    const auto count = static_cast<std::uint32_t>(outline.size());
    const std::uint32_t first = Extrude(outline, true, offset);
    std::vector<std::uint32_t> bottom;
    std::vector<std::uint32_t> top;
    for (std::uint32_t i = 0; i < count; ++i) {
        // Runs backwards so that the ends face opposite ways: 4 points from 0 give 3, 2, 1, 0
        // below and 4, 5, 6, 7 above.
        bottom.push_back(first + count - 1 - i);
        top.push_back(first + count + i);
    }
    Face(bottom);
    Face(top);
}

void MeshMaker::Plate(const std::vector<Vec3>& outline, Vec3 offset) {
    // Extruding by zero would give sides of no area and two coinciding ends.
    if (offset != Vec3{}) {
        Prism(outline, offset);
        return;
    }
    Reserve(outline.size(), outline.size(), 1);
    std::vector<std::uint32_t> face;
    face.reserve(outline.size());
    for (const Vec3& p : outline) face.push_back(Vertex(p));
    Face(face);
}

void MeshMaker::ToWorld(const Ocs& ocs, std::size_t fromVertex) {
    for (std::size_t i = fromVertex * 3; i + 2 < mesh_.positions.size(); i += 3) {
        // All three coordinates are read before one is overwritten, since each result may depend
        // on all of them.
        const Vec3 world = ocs.ToWorld({mesh_.positions[i], mesh_.positions[i + 1], mesh_.positions[i + 2]});
        mesh_.positions[i] = world.x;
        mesh_.positions[i + 1] = world.y;
        mesh_.positions[i + 2] = world.z;
    }
}

}  // namespace dxf
