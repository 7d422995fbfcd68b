#pragma once
// Points and directions of a drawing, and the object coordinate system in which planar
// entities give their points.
#include <cmath>

namespace dxf {

struct Vec3 {
    double x = 0;
    double y = 0;
    double z = 0;

    friend Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    friend Vec3 operator*(double s, Vec3 a) { return {s * a.x, s * a.y, s * a.z}; }
    friend bool operator==(Vec3 a, Vec3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
    friend bool operator!=(Vec3 a, Vec3 b) { return !(a == b); }
    double Length() const { return std::sqrt(x * x + y * y + z * z); }
};

inline Vec3 Cross(Vec3 a, Vec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// a scaled to length 1; the world Z axis for a zero vector, as a drawing means by it.
Vec3 Normalized(Vec3 a);

// The axes of an entity's object coordinate system in world coordinates, found from its
// extrusion direction by the DXF reference's arbitrary axis algorithm.
struct Ocs {
    Vec3 xAxis{1, 0, 0};
    Vec3 yAxis{0, 1, 0};
    Vec3 zAxis{0, 0, 1};

    static Ocs OfExtrusion(Vec3 extrusion);
    Vec3 ToWorld(Vec3 p) const { return p.x * xAxis + p.y * yAxis + p.z * zAxis; }
};

}  // namespace dxf
