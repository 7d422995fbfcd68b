#include "gltf/NodeTransform.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>

namespace gltf {
namespace {

using scene::Transform;

// Far above the rounding of a rotation made in doubles (a few 1e-16), far below any
// difference a reader's floats can show (1e-7), and below any shear a drawing means.
constexpr double kTolerance = 1e-12;

bool MovesOnly(const Transform& t) {
    const Transform identity;
    return std::equal(t.m.begin(), t.m.begin() + 12, identity.m.begin());
}

// Row r, column c of the linear part.
double At(const Transform& t, std::size_t r, std::size_t c) { return t.m[c * 4 + r]; }

double ColumnLength(const Transform& t, std::size_t c) {
    return std::sqrt(At(t, 0, c) * At(t, 0, c) + At(t, 1, c) * At(t, 1, c) + At(t, 2, c) * At(t, 2, c));
}

double Determinant(const Transform& t) {
    return At(t, 0, 0) * (At(t, 1, 1) * At(t, 2, 2) - At(t, 2, 1) * At(t, 1, 2)) -
           At(t, 0, 1) * (At(t, 1, 0) * At(t, 2, 2) - At(t, 2, 0) * At(t, 1, 2)) +
           At(t, 0, 2) * (At(t, 1, 0) * At(t, 2, 1) - At(t, 2, 0) * At(t, 1, 1));
}

// Powers of ten up to 1e22 and integers below 2^53 are exact doubles, so a quotient or
// product of them is the double nearest the decimal they make.
constexpr double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                   1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr int kLargestPower = 22;

// A column's length is its scale give or take a few units in the last place: the
// number of 12 significant digits that near is the scale the drawing gave (1, 1.25),
// which says itself in few digits and, for 1, not at all. Worked out without the maths
// library, as every node of a million takes it.
double Snapped(double length) {
    const double epsilon = std::numeric_limits<double>::epsilon();
    if (std::fabs(length - 1) <= 4 * epsilon) return 1;
    // About the decimal exponent: one off at a power of ten only asks for a digit more
    // or less.
    int exponent = 0;
    while (exponent < kLargestPower && length >= kPowersOfTen[exponent + 1]) ++exponent;
    if (exponent == 0) {
        while (exponent > -kLargestPower && length * kPowersOfTen[-exponent] < 1) --exponent;
    }
    const int places = 11 - exponent;
    if (places > kLargestPower || places < -kLargestPower) return length;
    const double power = kPowersOfTen[places >= 0 ? places : -places];
    const double scaled = places >= 0 ? length * power : length / power;
    const auto digits = static_cast<double>(static_cast<std::int64_t>(scaled + 0.5));
    const double decimal = places >= 0 ? digits / power : digits * power;
    return std::fabs(decimal - length) <= 4 * epsilon * length ? decimal : length;
}

// The quaternion of a rotation matrix, from its largest diagonal term so that no
// division is by a small number (Shepperd's method).
std::array<double, 4> QuaternionOf(const double r[3][3]) {
    const double trace = r[0][0] + r[1][1] + r[2][2];
    std::array<double, 4> q;  // x, y, z, w
    if (trace > 0) {
        const double s = 2 * std::sqrt(1 + trace);
        q = {(r[2][1] - r[1][2]) / s, (r[0][2] - r[2][0]) / s, (r[1][0] - r[0][1]) / s, s / 4};
    } else if (r[0][0] >= r[1][1] && r[0][0] >= r[2][2]) {
        const double s = 2 * std::sqrt(1 + r[0][0] - r[1][1] - r[2][2]);
        q = {s / 4, (r[0][1] + r[1][0]) / s, (r[0][2] + r[2][0]) / s, (r[2][1] - r[1][2]) / s};
    } else if (r[1][1] >= r[2][2]) {
        const double s = 2 * std::sqrt(1 + r[1][1] - r[0][0] - r[2][2]);
        q = {(r[0][1] + r[1][0]) / s, s / 4, (r[1][2] + r[2][1]) / s, (r[0][2] - r[2][0]) / s};
    } else {
        const double s = 2 * std::sqrt(1 + r[2][2] - r[0][0] - r[1][1]);
        q = {(r[0][2] + r[2][0]) / s, (r[1][2] + r[2][1]) / s, s / 4, (r[1][0] - r[0][1]) / s};
    }
    const double length = std::sqrt(q[0] * q[0] + q[1] * q[1] + q[2] * q[2] + q[3] * q[3]);
    // q and -q are the same turn; w >= 0 makes the identity (0, 0, 0, 1).
    const double sign = q[3] < 0 ? -1 : 1;
    for (double& v : q) v = sign * v / length;
    return q;
}

// Which axis a mirrored transform's negative scale goes on: the one that leaves the
// smallest turn, so that a plain mirror is a scale of -1 and no turn.
std::size_t MirroredAxis(const Transform& t, const double length[3]) {
    std::size_t axis = 0;
    for (std::size_t c = 1; c < 3; ++c) {
        if (At(t, c, c) / length[c] < At(t, axis, axis) / length[axis]) axis = c;
    }
    return axis;
}

// Within the tolerance, and a 0 of the matrix comes back as 0: an axis the transform
// leaves alone stays untouched by the others, however far out their coordinates are. A
// quarter turn stated exactly (the root's, from Z up to Y up) keeps its matrix, as its
// quaternion of square roots of one half cannot give the zeros back.
bool GivesBack(const Trs& trs, const Transform& t) {
    const Transform back = TransformOf(trs);
    double largest = 0;
    for (double s : trs.scale) largest = std::max(largest, std::fabs(s));
    for (std::size_t c = 0; c < 3; ++c) {
        for (std::size_t r = 0; r < 3; ++r) {
            const double wanted = At(t, r, c);
            if (wanted == 0 ? At(back, r, c) != 0 : !(std::fabs(At(back, r, c) - wanted) <= kTolerance * largest))
                return false;
        }
    }
    return true;
}

}  // namespace

std::optional<Trs> TrsOf(const Transform& t) {
    for (double v : t.m) {
        if (!std::isfinite(v)) return std::nullopt;
    }
    if (t.m[3] != 0 || t.m[7] != 0 || t.m[11] != 0 || t.m[15] != 1) return std::nullopt;
    if (MovesOnly(t)) {
        Trs trs;
        trs.translation = {t.m[12], t.m[13], t.m[14]};
        return trs;
    }
    double length[3];
    for (std::size_t c = 0; c < 3; ++c) {
        length[c] = ColumnLength(t, c);
        if (!(length[c] > 0) || !std::isfinite(length[c])) return std::nullopt;
    }
    Trs trs;
    trs.translation = {t.m[12], t.m[13], t.m[14]};
    for (std::size_t c = 0; c < 3; ++c) trs.scale[c] = Snapped(length[c]);
    if (Determinant(t) < 0) trs.scale[MirroredAxis(t, length)] *= -1;
    double rotation[3][3];
    for (std::size_t c = 0; c < 3; ++c) {
        for (std::size_t r = 0; r < 3; ++r) rotation[r][c] = At(t, r, c) / trs.scale[c];
    }
    trs.rotation = QuaternionOf(rotation);
    if (!GivesBack(trs, t)) return std::nullopt;
    return trs;
}

Transform TransformOf(const Trs& trs) {
    const auto [x, y, z, w] = trs.rotation;
    const double rotation[3][3] = {
        {1 - 2 * (y * y + z * z), 2 * (x * y - z * w), 2 * (x * z + y * w)},
        {2 * (x * y + z * w), 1 - 2 * (x * x + z * z), 2 * (y * z - x * w)},
        {2 * (x * z - y * w), 2 * (y * z + x * w), 1 - 2 * (x * x + y * y)},
    };
    Transform t;
    for (std::size_t c = 0; c < 3; ++c) {
        for (std::size_t r = 0; r < 3; ++r) t.m[c * 4 + r] = rotation[r][c] * trs.scale[c];
        t.m[12 + c] = trs.translation[c];
    }
    return t;
}

}  // namespace gltf
