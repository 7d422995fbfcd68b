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
    // Field by field: a fresh entity moved in and its lists moved back cost more than
    // the reading of a 3D face's groups. The lists are cleared, not freed: the next
    // entity fills the same room. Every field of Entity is named here.
    const Entity& fresh = Fresh();
    kind = newKind;
    layer = fresh.layer;
    colour = fresh.colour;
    trueColor = fresh.trueColor;
    handle.clear();
    thickness = fresh.thickness;
    extrusion = fresh.extrusion;
    elevation = fresh.elevation;
    flags = fresh.flags;
    points.clear();
    bulges.clear();
    startWidths.clear();
    endWidths.clear();
    radius = fresh.radius;
    startAngle = fresh.startAngle;
    endAngle = fresh.endAngle;
    faceSizes.clear();
    faceIndices.clear();
    faceColours.clear();
    meshM = fresh.meshM;
    meshN = fresh.meshN;
    block.clear();
    scale = fresh.scale;
    rotation = fresh.rotation;
    columns = fresh.columns;
    rows = fresh.rows;
    columnSpacing = fresh.columnSpacing;
    rowSpacing = fresh.rowSpacing;
    place = fresh.place;
}

const Entity& Entity::Fresh() {
    static const Entity fresh;
    return fresh;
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
