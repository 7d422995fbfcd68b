#include "gltf/Polygon.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace gltf {
namespace {

using Flat = std::array<double, 2>;

// Twice the signed area of the triangle a, b, c: positive when it turns left.
double Turn(const Flat& a, const Flat& b, const Flat& c) {
    return (b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0]);
}

// The corners seen along the normal, so that the polygon turns left in the plane.
void Flatten(const std::vector<Point>& corners, const Point& normal, std::vector<Flat>& flat) {
    std::size_t axis = 0;
    for (std::size_t k = 1; k < 3; ++k) {
        if (std::fabs(normal[k]) > std::fabs(normal[axis])) axis = k;
    }
    const std::size_t u = (axis + 1) % 3;
    const std::size_t v = (axis + 2) % 3;
    const double mirror = normal[axis] < 0 ? -1.0 : 1.0;
    flat.clear();
    for (const Point& p : corners) flat.push_back({mirror * p[u], p[v]});
}

// Every corner turns left and so does every fan triangle from the first corner; a star
// whose corners all turn left still fails the second test.
bool FansOut(const std::vector<Flat>& flat) {
    const std::size_t n = flat.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (Turn(flat[(i + n - 1) % n], flat[i], flat[(i + 1) % n]) < 0) return false;
    }
    for (std::size_t i = 1; i + 1 < n; ++i) {
        if (Turn(flat[0], flat[i], flat[i + 1]) < 0) return false;
    }
    return true;
}

bool InsideOrOn(const Flat& p, const Flat& a, const Flat& b, const Flat& c) {
    return Turn(a, b, p) >= 0 && Turn(b, c, p) >= 0 && Turn(c, a, p) >= 0;
}

class EarCutter {
public:
    EarCutter(const std::vector<Flat>& flat, std::vector<std::uint32_t>& remaining,
              std::vector<std::uint32_t>& triangles)
        : flat_(flat), remaining_(remaining), triangles_(triangles) {}

    void Cut() {
        remaining_.clear();
        for (std::uint32_t i = 0; i < flat_.size(); ++i) remaining_.push_back(i);
        std::size_t position = 0;
        std::size_t misses = 0;
        while (remaining_.size() > 3) {
            const std::size_t m = remaining_.size();
            position %= m;
            // A polygon that crosses itself may have no ear left: cutting a corner anyway
            // ends the loop and keeps what can be kept.
            if (IsEar(position) || misses >= m) {
                Emit(position);
                remaining_.erase(remaining_.begin() + static_cast<std::ptrdiff_t>(position));
                misses = 0;
            } else {
                ++position;
                ++misses;
            }
        }
        Emit(1);
    }

private:
    std::uint32_t At(std::size_t position) const {
        const std::size_t m = remaining_.size();
        return remaining_[(position + m) % m];
    }

    bool IsEar(std::size_t position) const {
        const std::uint32_t a = At(position - 1), b = At(position), c = At(position + 1);
        if (Turn(flat_[a], flat_[b], flat_[c]) <= 0) return false;
        for (std::uint32_t p : remaining_) {
            if (p == a || p == b || p == c) continue;
            const Flat& q = flat_[p];
            if (q == flat_[a] || q == flat_[b] || q == flat_[c]) continue;
            if (InsideOrOn(q, flat_[a], flat_[b], flat_[c])) return false;
        }
        return true;
    }

    void Emit(std::size_t position) {
        const std::uint32_t a = At(position - 1), b = At(position), c = At(position + 1);
        if (Turn(flat_[a], flat_[b], flat_[c]) <= 0) return;
        triangles_.insert(triangles_.end(), {a, b, c});
    }

    const std::vector<Flat>& flat_;
    std::vector<std::uint32_t>& remaining_;
    std::vector<std::uint32_t>& triangles_;
};

// sum: the normal at twice the face's area; extent: the face's size along the axes.
bool UnitNormal(const Point& sum, double extent, Point& normal) {
    const double length = std::sqrt(sum[0] * sum[0] + sum[1] * sum[1] + sum[2] * sum[2]);
    // Below this the corners lie on a line.
    if (!std::isfinite(length) || !(length > 1e-12 * extent * extent)) return false;
    const double scale = 1 / length;
    for (std::size_t k = 0; k < 3; ++k) normal[k] = sum[k] * scale;
    return true;
}

}  // namespace

bool FaceNormal(const std::vector<Point>& corners, Point& normal) {
    if (corners.size() == 3) return TriangleNormal(corners[0], corners[1], corners[2], normal);
    // Relative to the first corner, so that a face far from the origin keeps its digits.
    const Point& origin = corners.front();
    Point sum{0, 0, 0};
    double extent = 0;
    const std::size_t n = corners.size();
    for (std::size_t i = 0; i < n; ++i) {
        const Point& p = corners[i];
        const Point& q = corners[(i + 1) % n];
        Point a{}, b{};
        for (std::size_t k = 0; k < 3; ++k) {
            a[k] = p[k] - origin[k];
            b[k] = q[k] - origin[k];
            extent = std::max(extent, std::fabs(a[k]));
        }
        sum[0] += (a[1] - b[1]) * (a[2] + b[2]);
        sum[1] += (a[2] - b[2]) * (a[0] + b[0]);
        sum[2] += (a[0] - b[0]) * (a[1] + b[1]);
    }
    return UnitNormal(sum, extent, normal);
}

bool TriangleNormal(const Point& a, const Point& b, const Point& c, Point& normal) {
    const Point u{b[0] - a[0], b[1] - a[1], b[2] - a[2]};
    const Point v{c[0] - a[0], c[1] - a[1], c[2] - a[2]};
    double extent = 0;
    for (std::size_t k = 0; k < 3; ++k) extent = std::max({extent, std::fabs(u[k]), std::fabs(v[k])});
    const Point cross{u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
    return UnitNormal(cross, extent, normal);
}

void Triangulate(const std::vector<Point>& corners, const Point& normal,
                 TriangulationScratch& scratch, std::vector<std::uint32_t>& triangles) {
    if (corners.size() < 3) return;
    if (corners.size() == 3) {
        // The normal was taken over these corners: they turn around it as they are.
        triangles.insert(triangles.end(), {0u, 1u, 2u});
        return;
    }
    Flatten(corners, normal, scratch.flat);
    const std::vector<Flat>& flat = scratch.flat;
    if (FansOut(flat)) {
        for (std::uint32_t i = 1; i + 1 < flat.size(); ++i) {
            if (Turn(flat[0], flat[i], flat[i + 1]) > 0) triangles.insert(triangles.end(), {0u, i, i + 1});
        }
        return;
    }
    EarCutter(flat, scratch.remaining, triangles).Cut();
}

}  // namespace gltf
