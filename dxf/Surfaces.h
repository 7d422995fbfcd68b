#pragma once
// The faces an entity shows, in the coordinates of the block that holds it (world
// coordinates in model space). Curves count as surfaces only with a thickness: then
// their extruded sides are the faces, with the top and bottom of a circle; 2D polylines
// with a width are strips of it.
#include <cstdint>
#include <vector>

#include "dxf/Entity.h"
#include "scene/NodeDetail.h"

namespace dxf {

// False for an entity that is no surface: a curve without thickness or width, or an INSERT.
bool IsSurface(const Entity& entity);
// False, and nothing built, for an entity that is no surface. Polyface faces keep the
// order of entity.faceColours.
bool BuildSurface(const Entity& entity, scene::MeshData& mesh);

// Only the given faces of mesh, with only the vertices they use.
scene::MeshData SubMesh(const scene::MeshData& mesh, const std::vector<std::uint32_t>& faces);
scene::MeshData SubMesh(const scene::Mesh& mesh, const std::vector<std::uint32_t>& faces);

}  // namespace dxf
