#include "dxf/Entity.h"

#include <cstdlib>
#include <utility>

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
    Entity fresh;
    // The lists are cleared, not freed: the next entity fills the same room.
    const auto keep = [](auto& into, auto& from) {
        from.clear();
        into = std::move(from);
    };
    keep(fresh.points, points);
    keep(fresh.bulges, bulges);
    keep(fresh.startWidths, startWidths);
    keep(fresh.endWidths, endWidths);
    keep(fresh.faceSizes, faceSizes);
    keep(fresh.faceIndices, faceIndices);
    keep(fresh.faceColours, faceColours);
    keep(fresh.handle, handle);
    *this = std::move(fresh);
    kind = newKind;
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
