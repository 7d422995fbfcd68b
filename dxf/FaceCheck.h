#pragma once
// Whether the faces of a surface can be shown: a face of no area shows nothing, and a
// glTF file can hold neither a corner past the range of 32-bit floats nor an outline
// that crosses itself. Such faces leave the mesh here, counted, so that no node is
// left with a mesh that no file shows.
#include <cstdint>
#include <vector>

#include "dxf/Skipped.h"
#include "scene/NodeDetail.h"

namespace dxf {

// Leaves out the faces with a fault, adding those beyond the float range and the twisted
// ones to skipped. False when every face is fine and the mesh unchanged; else kept lists
// the faces that stay, by their numbers before.
bool KeepShownFaces(scene::MeshData& mesh, SkippedCounts& skipped, std::vector<std::uint32_t>& kept);

}  // namespace dxf
