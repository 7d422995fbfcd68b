#include "scene/NodeDetail.h"

namespace scene {

Transform Transform::Then(const Transform& other) const {
    Transform product;
    for (int column = 0; column < 4; ++column) {
        for (int row = 0; row < 4; ++row) {
            double sum = 0;
            for (int k = 0; k < 4; ++k) sum += m[k * 4 + row] * other.m[column * 4 + k];
            product.m[column * 4 + row] = sum;
        }
    }
    return product;
}

std::array<double, 3> Transform::Apply(const std::array<double, 3>& point) const {
    std::array<double, 3> out{};
    for (int row = 0; row < 3; ++row) {
        out[row] = m[row] * point[0] + m[4 + row] * point[1] + m[8 + row] * point[2] + m[12 + row];
    }
    return out;
}

}  // namespace scene
