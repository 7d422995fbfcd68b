/*
 * Turns arcs, circles and polylines into ordered points. ArcPath spreads points evenly over a
 * sweep that ArcSweep can supply in radians; PathOfPolyline walks the vertices and lets
 * AppendSegment expand each bulge. Both routes take their step count from SegmentsFor, so arcs and
 * bulges are equally fine.
 */
#include "dxf/Curves.h"

#include <algorithm>
#include <cmath>

namespace dxf {
namespace {

constexpr double kPi = kFullTurn / 2;

double Radians(double degrees) { return degrees * kPi / 180.0; }

// Rounds up: 100 degrees are 32 * 100 / 360 = 8.9, hence 9 segments. At least 1, since callers
// divide by the result.
int SegmentsFor(double sweep) {
    const double share = std::ceil(kCircleSegments * std::fabs(sweep) / (2 * kPi));
    return share < 1 ? 1 : share > kCircleSegments ? kCircleSegments : static_cast<int>(share);
}

// The steps of a polyline segment from a to b with this bulge: the points of its arc
// after a (without b), and the widths of each step, shared out along the arc.
void AppendSegment(Vec3 a, Vec3 b, double bulge, StepWidths widths, PolylinePath& path) {
    // A bulge is the tangent of a quarter of the arc's angle: 1 gives a half circle, and a
    // negative one runs clockwise.
    const double angle = 4 * std::atan(bulge);
    const Vec3 chord = b - a;
    const double length = std::hypot(chord.x, chord.y);
    path.points.push_back(a);
    // Without a chord there is no direction to its left, and without an angle the tangent below
    // would be a zero divisor.
    if (length == 0 || angle == 0) {
        path.widths.push_back(widths);
        return;
    }
    const Vec3 middle = 0.5 * (a + b);
    const Vec3 left{-chord.y / length, chord.x / length, 0};
    // Past a half turn the tangent turns negative and the centre crosses the chord. From (0,0) to
    // (2,0) with bulge 1 the centre is (1,0) and the arc dips through (1,-1).
    const Vec3 centre = middle + ((length / 2) / std::tan(angle / 2)) * left;
    const double radius = std::hypot(a.x - centre.x, a.y - centre.y);
    const double start = std::atan2(a.y - centre.y, a.x - centre.x);
    const int segments = SegmentsFor(angle);
    const auto widthAt = [&](int k) { return widths.start + (widths.end - widths.start) * k / segments; };
    for (int k = 1; k <= segments; ++k) {
        path.widths.push_back({widthAt(k - 1), widthAt(k)});
        // The last step has its widths but no point: b comes from the next segment, or is the
        // first point of a closed path.
        if (k == segments) break;
        const double at = start + angle * k / segments;
        path.points.push_back({centre.x + radius * std::cos(at), centre.y + radius * std::sin(at), a.z});
    }
}

}  // namespace

std::vector<Vec3> ArcPath(const Entity& entity, double sweep) {
    std::vector<Vec3> path;
    const Vec3 centre = entity.points[0];
    const double start = Radians(entity.startAngle);
    const int segments = SegmentsFor(sweep);
    const bool full = sweep >= 2 * kPi;
    const int count = full ? segments : segments + 1;
    for (int k = 0; k < count; ++k) {
        const double at = start + sweep * k / segments;
        path.push_back({centre.x + entity.radius * std::cos(at), centre.y + entity.radius * std::sin(at), centre.z});
    }
    return path;
}

double ArcSweep(const Entity& entity) {
    // fmod keeps the sign: from 350 to 10 degrees gives -340, then 20. Equal angles give 0, then a
    // full circle.
    double sweep = std::fmod(entity.endAngle - entity.startAngle, 360.0);
    if (sweep <= 0) sweep += 360.0;
    return Radians(sweep);
}

PolylinePath PathOfPolyline(const Entity& entity, bool planar) {
    PolylinePath path;
    path.closed = (entity.flags & kPolylineClosed) != 0;
    const std::size_t count = entity.points.size();
    // endWidths must be at least as long as startWidths, whose size alone is checked.
    const auto widthsOf = [&entity](std::size_t i) {
        return i < entity.startWidths.size() ? StepWidths{entity.startWidths[i], entity.endWidths[i]} : StepWidths{};
    };
    for (std::size_t i = 0; i < count; ++i) {
        Vec3 p = entity.points[i];
        if (planar) p.z = entity.elevation;
        const bool lastStep = i + 1 == count;
        // An open polyline's last vertex starts no step, so there is one width fewer than points.
        if (lastStep && !path.closed) {
            path.points.push_back(p);
            break;
        }
        Vec3 next = entity.points[lastStep ? 0 : i + 1];
        if (planar) next.z = entity.elevation;
        const double bulge = planar && i < entity.bulges.size() ? entity.bulges[i] : 0;
        AppendSegment(p, next, bulge, widthsOf(i), path);
    }
    return path;
}

bool IsWide(const Entity& entity) {
    if (entity.kind != EntityKind::LwPolyline &&
        (entity.kind != EntityKind::Polyline || (entity.flags & (kPolyline3d | kPolygonMesh | kPolyface)) != 0))
        return false;
    const auto wide = [](double width) { return width != 0; };
    return std::any_of(entity.startWidths.begin(), entity.startWidths.end(), wide) ||
           std::any_of(entity.endWidths.begin(), entity.endWidths.end(), wide);
}

}  // namespace dxf
