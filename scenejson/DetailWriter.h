#pragma once
// Writes a node's transform, mesh and drawing origin and a material's look in the form
// the scene file reader reads them.
#include <string>

#include "files/FileError.h"
#include "scene/Material.h"
#include "scene/NodeDetail.h"

namespace scenejson {

// Each appends the value to out; on failure an error whose place lies below the value
// (".faces[2][0]", ".layer"; empty for the value itself).
files::FileError WriteTransform(std::string& out, const scene::Transform& transform);
files::FileError WriteMesh(std::string& out, const scene::Mesh& mesh);
files::FileError WriteDrawingOrigin(std::string& out, const scene::DrawingOrigin& origin);
// A name string for a material without a look, an object otherwise.
// folder: that of the file written, which a texture's name is relative to.
files::FileError WriteMaterialEntry(std::string& out, const scene::Material& material, const std::string& folder);

}  // namespace scenejson
