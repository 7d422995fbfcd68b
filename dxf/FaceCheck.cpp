#include "dxf/FaceCheck.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <vector>

#include "dxf/Surfaces.h"

namespace dxf {
namespace {

using Point = std::array<double, 3>;
using Flat = std::array<double, 2>;

enum class FaceFault { None, NoArea, BeyondFloatRange, Twisted };

// Outlines of more corners are left to the writer: the test of every pair of edges
// grows with the square of their number.
constexpr std::uint32_t kLargestCheckedOutline = 64;

bool FitsFloats(const double* p) {
    constexpr double kLargest = std::numeric_limits<float>::max();
    return std::fabs(p[0]) <= kLargest && std::fabs(p[1]) <= kLargest && std::fabs(p[2]) <= kLargest;
}

double Turn(const Flat& a, const Flat& b, const Flat& c) {
    return (b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0]);
}

bool Opposite(double a, double b) { return (a > 0 && b < 0) || (a < 0 && b > 0); }

// The corners of one face, read where the mesh holds them: most faces are the three or
// four corners of a 3D face, judged one by one, and a copy of them was most of the work.
// Faces of three and four corners are judged with their count known, the loops unrolled.
template <std::uint32_t kFixedSize = 0>
class FaceCorners {
public:
    FaceCorners(const scene::MeshData& mesh, std::size_t first, std::uint32_t size)
        : positions_(mesh.positions.data()), indices_(mesh.faceIndices.data() + first), size_(size) {}

    std::uint32_t Size() const { return kFixedSize != 0 ? kFixedSize : size_; }
    const double* operator[](std::size_t i) const { return positions_ + 3 * std::size_t{indices_[i]}; }
    std::size_t Next(std::size_t i) const { return i + 1 == Size() ? 0 : i + 1; }

private:
    const double* positions_;
    const std::uint32_t* indices_;
    std::uint32_t size_;
};

// Whether two edges that share no corner cross, seen along the face's normal.
template <typename Corners>
bool CrossesItself(const Corners& corners, const Point& normal) {
    std::size_t axis = 0;
    for (std::size_t k = 1; k < 3; ++k) {
        if (std::fabs(normal[k]) > std::fabs(normal[axis])) axis = k;
    }
    const std::size_t u = (axis + 1) % 3, v = (axis + 2) % 3;
    std::array<Flat, kLargestCheckedOutline> flat;
    const std::size_t n = corners.Size();
    for (std::size_t i = 0; i < n; ++i) flat[i] = {corners[i][u], corners[i][v]};
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t j = i + 2; j < n; ++j) {
            if (i == 0 && j == n - 1) continue;  // neighbours through the closing edge
            const auto &a = flat[i], &b = flat[corners.Next(i)], &c = flat[j], &d = flat[corners.Next(j)];
            if (Opposite(Turn(a, b, c), Turn(a, b, d)) && Opposite(Turn(c, d, a), Turn(c, d, b))) return true;
        }
    }
    return false;
}

template <typename Corners>
FaceFault Judge(const Corners& corners) {
    const std::uint32_t size = corners.Size();
    if (size < 3) return FaceFault::NoArea;
    for (std::size_t i = 0; i < size; ++i) {
        if (!FitsFloats(corners[i])) return FaceFault::BeyondFloatRange;
    }
    // The normal by Newell's method, relative to the first corner to keep the digits of
    // faces far from the origin; below the limit the corners lie on a line, as the
    // writer judges them.
    // Lengths are compared squared: a square root per corner was most of the check.
    const double* const origin = corners[0];
    Point sum{0, 0, 0};
    double extent = 0;
    double largestTurnSquared = 0;
    // Written out by axis: the compiler kept the loops over three axes as loops.
    for (std::size_t i = 0; i < size; ++i) {
        const double* const from = corners[i];
        const double* const to = corners[corners.Next(i)];
        const Point a{from[0] - origin[0], from[1] - origin[1], from[2] - origin[2]};
        const Point b{to[0] - origin[0], to[1] - origin[1], to[2] - origin[2]};
        extent = std::max(std::max(std::max(extent, std::fabs(a[0])), std::fabs(a[1])), std::fabs(a[2]));
        const Point cross{a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
        largestTurnSquared = std::max(largestTurnSquared, cross[0] * cross[0] + cross[1] * cross[1] + cross[2] * cross[2]);
        sum[0] += cross[0];
        sum[1] += cross[1];
        sum[2] += cross[2];
    }
    const double floor = 1e-12 * extent * extent;
    const double floorSquared = floor * floor;
    const double lengthSquared = sum[0] * sum[0] + sum[1] * sum[1] + sum[2] * sum[2];
    if (!(lengthSquared > floorSquared)) {
        return largestTurnSquared > floorSquared ? FaceFault::Twisted : FaceFault::NoArea;
    }
    if (size > 3 && size <= kLargestCheckedOutline && CrossesItself(corners, sum)) return FaceFault::Twisted;
    return FaceFault::None;
}

}  // namespace

bool KeepShownFaces(scene::MeshData& mesh, SkippedCounts& skipped, std::vector<std::uint32_t>& kept) {
    kept.clear();
    bool dropped = false;
    std::size_t first = 0;
    for (std::uint32_t f = 0; f < mesh.faceSizes.size(); ++f) {
        const std::uint32_t size = mesh.faceSizes[f];
        const FaceFault fault = size == 3   ? Judge(FaceCorners<3>(mesh, first, size))
                                : size == 4 ? Judge(FaceCorners<4>(mesh, first, size))
                                            : Judge(FaceCorners<>(mesh, first, size));
        first += size;
        if (fault == FaceFault::None) {
            if (dropped) kept.push_back(f);
            continue;
        }
        if (!dropped) {
            for (std::uint32_t k = 0; k < f; ++k) kept.push_back(k);
            dropped = true;
        }
        if (fault == FaceFault::BeyondFloatRange) skipped.Add(Skip::FacesBeyondFloatRange);
        if (fault == FaceFault::Twisted) skipped.Add(Skip::TwistedFaces);
    }
    if (dropped) mesh = SubMesh(mesh, kept);
    return dropped;
}

}  // namespace dxf
