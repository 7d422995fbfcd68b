#pragma once
// A 2D polyline with widths, as CAD programs show it: a strip of that width along its
// path, filled, and a slab when the polyline has a thickness.
#include "dxf/Curves.h"
#include "dxf/MeshMaker.h"

namespace dxf {

// The faces of the strip in the polyline's object coordinates: a face for each step of
// the path, or a box of thickness for each. Steps of width 0 are walls when there is a
// thickness and nothing otherwise. Where two steps meet at the same width their edges
// meet at a mitre, unless the turn is too sharp for one.
void BuildWideStrip(const PolylinePath& path, double thickness, MeshMaker& maker);

}  // namespace dxf
