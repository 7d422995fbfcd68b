#include "dxf/WideStrip.h"

#include <cmath>
#include <cstdint>
#include <optional>

namespace dxf {
namespace {

// A mitre may reach this many half widths from its vertex; a sharper turn leaves the
// two steps their own square ends.
constexpr double kMitreLimit = 4;

// One step of the strip: its corners left and right of the path at its start (a) and
// end (b), and whether its ends are joined to the neighbouring steps.
struct Step {
    Vec3 a, b;
    double halfStart = 0, halfEnd = 0;
    Vec3 aLeft, aRight, bLeft, bRight;
    bool joinedStart = false, joinedEnd = false;
};

double Cross2(Vec3 u, Vec3 v) { return u.x * v.y - u.y * v.x; }

// Where the line through p along r meets the line through q along s; none when they
// are parallel.
std::optional<Vec3> Meet(Vec3 p, Vec3 r, Vec3 q, Vec3 s) {
    const double cross = Cross2(r, s);
    if (!(std::fabs(cross) > 1e-12 * std::hypot(r.x, r.y) * std::hypot(s.x, s.y))) return std::nullopt;
    const double u = Cross2(q - p, s) / cross;
    Vec3 m = p + u * r;
    m.z = p.z;
    return m;
}

std::optional<Step> MakeStep(Vec3 a, Vec3 b, StepWidths widths) {
    const Vec3 d = b - a;
    const double length = std::hypot(d.x, d.y);
    if (!(length > 0)) return std::nullopt;
    Step step;
    step.a = a;
    step.b = b;
    step.halfStart = std::fabs(widths.start) / 2;
    step.halfEnd = std::fabs(widths.end) / 2;
    const Vec3 left{-d.y / length, d.x / length, 0};
    step.aLeft = a + step.halfStart * left;
    step.aRight = a - step.halfStart * left;
    step.bLeft = b + step.halfEnd * left;
    step.bRight = b - step.halfEnd * left;
    return step;
}

// Steps that meet at the same width share their corners there, at the mitre of their edges.
void Join(Step& from, Step& to) {
    const double half = from.halfEnd;
    if (half == 0 || half != to.halfStart) return;
    if (from.bLeft == to.aLeft && from.bRight == to.aRight) {
        from.joinedEnd = to.joinedStart = true;
        return;
    }
    const std::optional<Vec3> left = Meet(from.aLeft, from.bLeft - from.aLeft, to.aLeft, to.bLeft - to.aLeft);
    const std::optional<Vec3> right = Meet(from.aRight, from.bRight - from.aRight, to.aRight, to.bRight - to.aRight);
    const double reach = kMitreLimit * half;
    if (!left || !right || (*left - from.b).Length() > reach || (*right - from.b).Length() > reach) return;
    from.bLeft = to.aLeft = *left;
    from.bRight = to.aRight = *right;
    from.joinedEnd = to.joinedStart = true;
}

// The outline of a step counter-clockwise from its start on the right, each corner with
// whether the edge that leaves it is a side to show; corners that coincide where a
// width is 0 are one.
struct Corner {
    Vec3 point;
    bool sideShown;
};

std::vector<Corner> Outline(const Step& step) {
    const Corner all[4] = {{step.aRight, true}, {step.bRight, !step.joinedEnd}, {step.bLeft, true},
                           {step.aLeft, !step.joinedStart}};
    std::vector<Corner> outline;
    for (const Corner& corner : all) {
        if (!outline.empty() && outline.back().point == corner.point) {
            outline.back().sideShown = corner.sideShown;
            continue;
        }
        outline.push_back(corner);
    }
    if (outline.size() > 1 && outline.back().point == outline.front().point) outline.pop_back();
    return outline;
}

void Plate(const std::vector<Corner>& outline, MeshMaker& maker) {
    std::vector<std::uint32_t> face;
    face.reserve(outline.size());
    for (const Corner& corner : outline) face.push_back(maker.Vertex(corner.point));
    maker.Face(face);
}

// The outline as a box: its bottom and top, and the sides not hidden inside the strip.
void Box(const std::vector<Corner>& outline, Vec3 up, MeshMaker& maker) {
    const auto count = static_cast<std::uint32_t>(outline.size());
    std::vector<std::uint32_t> bottom(count);
    std::vector<std::uint32_t> top(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        bottom[count - 1 - i] = maker.Vertex(outline[i].point);
        top[i] = maker.Vertex(outline[i].point + up);
    }
    maker.Face(bottom);
    maker.Face(top);
    for (std::uint32_t i = 0; i < count; ++i) {
        if (!outline[i].sideShown) continue;
        const std::uint32_t next = (i + 1) % count;
        maker.Face({bottom[count - 1 - i], bottom[count - 1 - next], top[next], top[i]});
    }
}

}  // namespace

void BuildWideStrip(const PolylinePath& path, double thickness, MeshMaker& maker) {
    const std::size_t count = path.points.size();
    std::vector<std::optional<Step>> steps;
    for (std::size_t s = 0; s < path.widths.size(); ++s)
        steps.push_back(MakeStep(path.points[s], path.points[(s + 1) % count], path.widths[s]));
    // Steps of no length do not part their neighbours.
    std::optional<std::size_t> previous;
    const std::size_t rounds = path.closed ? steps.size() + 1 : steps.size();
    for (std::size_t k = 0; k < rounds; ++k) {
        const std::size_t s = k % steps.size();
        if (!steps[s]) continue;
        if (previous && *previous != s) Join(*steps[*previous], *steps[s]);
        previous = s;
    }
    const Vec3 up{0, 0, thickness};
    for (const std::optional<Step>& step : steps) {
        if (!step) continue;
        const std::vector<Corner> outline = Outline(*step);
        if (outline.size() >= 3) {
            if (thickness == 0) {
                Plate(outline, maker);
            } else {
                Box(outline, up, maker);
            }
        } else if (thickness != 0) {
            maker.Extrude({step->a, step->b}, false, up);
        }
    }
}

}  // namespace dxf
