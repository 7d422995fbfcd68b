#include "dxf/Vector.h"

namespace dxf {

Vec3 Normalized(Vec3 a) {
    const double length = a.Length();
    if (!(length > 0) || !std::isfinite(length)) return {0, 0, 1};
    return (1.0 / length) * a;
}

Ocs Ocs::OfExtrusion(Vec3 extrusion) {
    // Near the world Z axis the X axis comes from world Y, elsewhere from world Z.
    constexpr double kNearZ = 1.0 / 64.0;
    const Vec3 normal = Normalized(extrusion);
    const Vec3 helper = std::fabs(normal.x) < kNearZ && std::fabs(normal.y) < kNearZ
                            ? Vec3{0, 1, 0}
                            : Vec3{0, 0, 1};
    Ocs ocs;
    ocs.zAxis = normal;
    ocs.xAxis = Normalized(Cross(helper, normal));
    ocs.yAxis = Normalized(Cross(normal, ocs.xAxis));
    return ocs;
}

}  // namespace dxf
