#pragma once
// An entity of a drawing that can become geometry, as its groups gave it: points in the
// coordinates the entity uses (world, or its object coordinate system), colour and layer
// not yet resolved.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "dxf/ReadError.h"
#include "dxf/Vector.h"
#include "host/HostTypes.h"

namespace dxf {

enum class EntityKind { Face3d, Solid, Trace, Line, Circle, Arc, LwPolyline, Polyline, Mesh, Insert };

// The entity type as a drawing names it: "3DFACE", "INSERT", ...
const char* TypeName(EntityKind kind);

// An ACI number from a colour group of a layer or an explicit entity colour: its
// magnitude, or 7 for a number outside 1 to 255.
int AciOfColour(int colour);
// A host colour from a true-colour group (420): 0x00RRGGBB.
PackedColor TrueColourOf(std::int64_t value);

constexpr int kColourByBlock = 0;
constexpr int kColourByLayer = 256;
// The colour of a polyface face record that has none of its own: the polyline's.
constexpr int kColourOfEntity = -1000;

// Flags of a POLYLINE (group 70).
constexpr int kPolylineClosed = 1;       // closed, or closed in the M direction of a mesh
constexpr int kPolyline3d = 8;
constexpr int kPolygonMesh = 16;
constexpr int kPolygonMeshClosedN = 32;
constexpr int kPolyface = 64;

struct Entity {
    EntityKind kind = EntityKind::Face3d;
    std::uint32_t layer = 0;  // index into the drawing's layers
    int colour = kColourByLayer;
    std::optional<PackedColor> trueColor;
    std::string handle;
    double thickness = 0;
    Vec3 extrusion{0, 0, 1};
    double elevation = 0;
    int flags = 0;
    // Corners, line ends, the centre of a circle, polyline and mesh vertices.
    std::vector<Vec3> points;
    std::vector<double> bulges;  // one per polyline vertex
    // 2D polylines: the width at the start and at the end of the segment from each vertex.
    std::vector<double> startWidths;
    std::vector<double> endWidths;
    double radius = 0;
    double startAngle = 0;  // degrees
    double endAngle = 360;
    // Faces of polyfaces and MESH: sizes and vertex indices from 0, and for polyfaces the
    // colour group of each face record (kColourOfEntity when it has none).
    std::vector<std::uint32_t> faceSizes;
    std::vector<std::uint32_t> faceIndices;
    std::vector<int> faceColours;
    int meshM = 0;  // vertex counts of a polygon mesh
    int meshN = 0;
    // INSERT: the block, scale, rotation (degrees) and the array of a multiple insert.
    std::string block;  // as the drawing spells it
    Vec3 scale{1, 1, 1};
    double rotation = 0;
    int columns = 1;
    int rows = 1;
    double columnSpacing = 0;
    double rowSpacing = 0;
    Place place;  // where its type group stands

    // As a new entity of that kind, keeping the room of its lists for the next one.
    void Reset(EntityKind newKind);

private:
    // The values of a new entity, which Reset gives back.
    static const Entity& Fresh();
};

}  // namespace dxf
