/*
 * Cuts a flat coordinate list into faces and projects them one by one onto the tile, gathering the
 * results in a single list in input order.
 */
#include "pymodule/TextureCoordinates.h"

#include <stdexcept>
#include <string>

#include "gltf/BoxProjection.h"

namespace pymodule {

std::vector<float> BoxTextureCoordinates(const std::vector<double>& corners,
                                         const std::vector<std::size_t>& faceSizes, double width,
                                         double height) {
    // Negated so that NaN is refused too, since NaN > 0 is false.
    if (!(width > 0) || !(height > 0)) throw std::invalid_argument("a tile is wider and higher than 0");
    std::size_t total = 0;
    for (std::size_t size : faceSizes) total += size;
    // Sizes {4, 3} make total 7 and ask for 21 coordinates. The loop below indexes corners without
    // a check of its own.
    if (total * 3 != corners.size())
        throw std::invalid_argument("the faces' corners are " + std::to_string(total) + ", their coordinates " +
                                    std::to_string(corners.size()) + " (3 a corner)");
    std::vector<float> uvs;
    uvs.reserve(total * 2);
    std::vector<gltf::Point> face;
    std::size_t at = 0;
    for (std::size_t size : faceSizes) {
        face.clear();
        for (std::size_t i = 0; i < size; ++i, at += 3) face.push_back({corners[at], corners[at + 1], corners[at + 2]});
        gltf::ProjectFace(face, {width, height}, uvs);
    }
    return uvs;
}

}  // namespace pymodule
