#pragma once
// Where an INSERT puts its block: the block's base point moved to the insert point,
// scaled, rotated about the extrusion direction, in the insert's object coordinate
// system; a multiple insert repeats that on a grid of rows and columns.
#include "dxf/Entity.h"
#include "scene/NodeDetail.h"

namespace dxf {

// Into the insert's parent: its object coordinate system, point and rotation.
scene::Transform InsertPlacement(const Entity& insert);
// Within the placement: the cell's offset on the grid, the scale and the base point.
scene::Transform InsertCell(const Entity& insert, Vec3 base, int row, int column);

}  // namespace dxf
