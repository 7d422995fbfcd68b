#pragma once
// Texture coordinates for faces a host gives a textured material after the import: the
// glTF writer's box projection, so that the texture has its real size there too.
#include <cstddef>
#include <vector>

namespace pymodule {

// corners: x, y, z of each corner of each face in turn, in metres in the drawing's
// coordinates (Z up); faceSizes: the corners of each face. u, v of each corner, as the
// glTF file holds them (v downwards), for a tile of width by height metres. Throws
// std::invalid_argument when the sizes do not add up to the corners or a tile is empty.
std::vector<float> BoxTextureCoordinates(const std::vector<double>& corners,
                                         const std::vector<std::size_t>& faceSizes, double width,
                                         double height);

}  // namespace pymodule
