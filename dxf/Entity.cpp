#include "dxf/Entity.h"

#include <cstdlib>

namespace dxf {

const char* TypeName(EntityKind kind) {
    switch (kind) {
        case EntityKind::Face3d: return "3DFACE";
        case EntityKind::Solid: return "SOLID";
        case EntityKind::Trace: return "TRACE";
        case EntityKind::Line: return "LINE";
        case EntityKind::Circle: return "CIRCLE";
        case EntityKind::Arc: return "ARC";
        case EntityKind::LwPolyline: return "LWPOLYLINE";
        case EntityKind::Polyline: return "POLYLINE";
        case EntityKind::Mesh: return "MESH";
        case EntityKind::Insert: return "INSERT";
    }
    return "";
}

void Entity::Reset(EntityKind newKind) {
    std::vector<Vec3> keptPoints = std::move(points);
    std::vector<double> keptBulges = std::move(bulges);
    std::vector<std::uint32_t> keptSizes = std::move(faceSizes);
    std::vector<std::uint32_t> keptIndices = std::move(faceIndices);
    std::vector<int> keptColours = std::move(faceColours);
    std::string keptHandle = std::move(handle);
    *this = Entity{};
    kind = newKind;
    points = std::move(keptPoints);
    points.clear();
    bulges = std::move(keptBulges);
    bulges.clear();
    faceSizes = std::move(keptSizes);
    faceSizes.clear();
    faceIndices = std::move(keptIndices);
    faceIndices.clear();
    faceColours = std::move(keptColours);
    faceColours.clear();
    handle = std::move(keptHandle);
    handle.clear();
}

int AciOfColour(int colour) {
    const int magnitude = std::abs(colour);
    return magnitude >= 1 && magnitude <= 255 ? magnitude : 7;
}

PackedColor TrueColourOf(std::int64_t value) {
    const auto red = static_cast<PackedColor>((value >> 16) & 0xFF);
    const auto green = static_cast<PackedColor>((value >> 8) & 0xFF);
    const auto blue = static_cast<PackedColor>(value & 0xFF);
    return red | (green << 8) | (blue << 16);
}

}  // namespace dxf
