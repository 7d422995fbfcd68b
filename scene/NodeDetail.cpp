/*
 * Builds affine transforms, combines them and applies them to points. Each factory starts from the
 * identity and sets only the elements it needs, a translation going into elements 12 to 14.
 */
#include "scene/NodeDetail.h"

#include <cmath>

namespace scene {

Transform Transform::Translation(double x, double y, double z) {
    Transform t;
    t.m[12] = x;
    t.m[13] = y;
    t.m[14] = z;
    return t;
}

Transform Transform::Scaling(double x, double y, double z) {
    Transform t;
    t.m[0] = x;
    t.m[5] = y;
    t.m[10] = z;
    return t;
}

Transform Transform::RotationZ(double degrees) {
    constexpr double kPi = 3.14159265358979323846;
    const double angle = degrees * kPi / 180.0;
    Transform t;
    t.m[0] = std::cos(angle);
    t.m[1] = std::sin(angle);
    t.m[4] = -std::sin(angle);
    t.m[5] = std::cos(angle);
    return t;
}

Transform Transform::Then(const Transform& other) const {
    Transform product;
    for (int column = 0; column < 4; ++column) {
        for (int row = 0; row < 4; ++row) {
            double sum = 0;
            // Row of this times column of other: Translation(5, 0, 0).Then(Scaling(2, 2, 2)) takes
            // x = 1 to 2, then to 7.
            for (int k = 0; k < 4; ++k) sum += m[k * 4 + row] * other.m[column * 4 + k];
            product.m[column * 4 + row] = sum;
        }
    }
    return product;
}

std::array<double, 3> Transform::Apply(const std::array<double, 3>& point) const {
    std::array<double, 3> out{};
    for (int row = 0; row < 3; ++row) {
        // The point counts as having a fourth coordinate of 1, so the translation is added whole;
        // the matrix's bottom row is not read.
        out[row] = m[row] * point[0] + m[4 + row] * point[1] + m[8 + row] * point[2] + m[12 + row];
    }
    return out;
}

}  // namespace scene
