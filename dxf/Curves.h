#pragma once
// Curves as the points of their segments: arcs and circles, and polylines with their
// bulges as arcs and the widths at both ends of every step.
#include <vector>

#include "dxf/Entity.h"
#include "dxf/Vector.h"

namespace dxf {

// Segments of a full circle; arcs and bulges take their share.
constexpr int kCircleSegments = 32;
constexpr double kFullTurn = 2 * 3.14159265358979323846;  // radians

// The points of the arc or circle of entity, counter-clockwise over sweep radians from
// its start angle; a full circle does not repeat its first point.
std::vector<Vec3> ArcPath(const Entity& entity, double sweep);
// The radians from an ARC's start angle to its end angle, counter-clockwise.
double ArcSweep(const Entity& entity);

struct StepWidths {
    double start = 0;
    double end = 0;
};

struct PolylinePath {
    std::vector<Vec3> points;
    // One for each step from a point to the next, the last back to the first when closed.
    std::vector<StepWidths> widths;
    bool closed = false;
};

// A polyline's vertices with its arcs as segments, all at its elevation for 2D ones.
PolylinePath PathOfPolyline(const Entity& entity, bool planar);

// Whether a 2D polyline has a width anywhere: it is then a strip, not a line.
bool IsWide(const Entity& entity);

}  // namespace dxf
