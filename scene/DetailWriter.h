#pragma once
// Writes a node's transform, mesh and drawing origin and a material's look in the form
// the scene file reader reads them.
#include <string>

#include "scene/FileError.h"
#include "scene/Material.h"
#include "scene/NodeDetail.h"

namespace scene {

// Each appends the value to out; on failure an error whose place lies below the value
// (".faces[2][0]", ".layer"; empty for the value itself).
FileError WriteTransform(std::string& out, const Transform& transform);
FileError WriteMesh(std::string& out, const Mesh& mesh);
FileError WriteDrawingOrigin(std::string& out, const DrawingOrigin& origin);
// A name string for a material without a look, an object otherwise.
FileError WriteMaterialEntry(std::string& out, const Material& material);

}  // namespace scene
