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

Point Corner(const scene::MeshData& mesh, std::size_t index) {
    const double* p = &mesh.positions[3 * std::size_t{mesh.faceIndices[index]}];
    return {p[0], p[1], p[2]};
}

bool FitsFloats(const Point& p) {
    constexpr double kLargest = std::numeric_limits<float>::max();
    return std::fabs(p[0]) <= kLargest && std::fabs(p[1]) <= kLargest && std::fabs(p[2]) <= kLargest;
}

double Turn(const Flat& a, const Flat& b, const Flat& c) {
    return (b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0]);
}

bool Opposite(double a, double b) { return (a > 0 && b < 0) || (a < 0 && b > 0); }

// Judges faces one after another in the same working memory.
class FaceJudge {
public:
    FaceFault Judge(const scene::MeshData& mesh, std::size_t first, std::uint32_t size);

private:
    bool CrossesItself(const Point& normal);

    std::vector<Point> corners_;
    std::vector<Flat> flat_;
};

// Whether two edges that share no corner cross, seen along the face's normal.
bool FaceJudge::CrossesItself(const Point& normal) {
    std::size_t axis = 0;
    for (std::size_t k = 1; k < 3; ++k) {
        if (std::fabs(normal[k]) > std::fabs(normal[axis])) axis = k;
    }
    const std::size_t u = (axis + 1) % 3, v = (axis + 2) % 3;
    std::vector<Flat>& flat = flat_;
    flat.clear();
    for (const Point& p : corners_) flat.push_back({p[u], p[v]});
    const std::size_t n = flat.size();
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t j = i + 2; j < n; ++j) {
            if (i == 0 && j == n - 1) continue;  // neighbours through the closing edge
            const auto &a = flat[i], &b = flat[(i + 1) % n], &c = flat[j], &d = flat[(j + 1) % n];
            if (Opposite(Turn(a, b, c), Turn(a, b, d)) && Opposite(Turn(c, d, a), Turn(c, d, b))) return true;
        }
    }
    return false;
}

FaceFault FaceJudge::Judge(const scene::MeshData& mesh, std::size_t first, std::uint32_t size) {
    if (size < 3) return FaceFault::NoArea;
    std::vector<Point>& corners = corners_;
    corners.clear();
    for (std::size_t i = first; i < first + size; ++i) {
        corners.push_back(Corner(mesh, i));
        if (!FitsFloats(corners.back())) return FaceFault::BeyondFloatRange;
    }
    // The normal by Newell's method, relative to the first corner to keep the digits of
    // faces far from the origin; below the limit the corners lie on a line, as the
    // writer judges them.
    // Lengths are compared squared: a square root per corner was most of the check.
    const Point& origin = corners.front();
    Point sum{0, 0, 0};
    double extent = 0;
    double largestTurnSquared = 0;
    for (std::size_t i = 0; i < size; ++i) {
        Point a{}, b{};
        for (std::size_t k = 0; k < 3; ++k) {
            a[k] = corners[i][k] - origin[k];
            b[k] = corners[(i + 1) % size][k] - origin[k];
            extent = std::max(extent, std::fabs(a[k]));
        }
        const Point cross{a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
        largestTurnSquared = std::max(largestTurnSquared, cross[0] * cross[0] + cross[1] * cross[1] + cross[2] * cross[2]);
        for (std::size_t k = 0; k < 3; ++k) sum[k] += cross[k];
    }
    const double floor = 1e-12 * extent * extent;
    const double floorSquared = floor * floor;
    const double lengthSquared = sum[0] * sum[0] + sum[1] * sum[1] + sum[2] * sum[2];
    if (!(lengthSquared > floorSquared)) {
        return largestTurnSquared > floorSquared ? FaceFault::Twisted : FaceFault::NoArea;
    }
    if (size > 3 && size <= kLargestCheckedOutline && CrossesItself(sum)) return FaceFault::Twisted;
    return FaceFault::None;
}

}  // namespace

bool KeepShownFaces(scene::MeshData& mesh, SkippedCounts& skipped, std::vector<std::uint32_t>& kept) {
    // Surfaces come one by one, mostly of a few faces: the same memory serves them all.
    thread_local FaceJudge judge;
    kept.clear();
    bool dropped = false;
    std::size_t first = 0;
    for (std::uint32_t f = 0; f < mesh.faceSizes.size(); ++f) {
        const std::uint32_t size = mesh.faceSizes[f];
        const FaceFault fault = judge.Judge(mesh, first, size);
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
