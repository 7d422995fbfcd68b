/*
 * Parse turns the groups from one type group to the next into an Entity, or counts them as
 * skipped. ReadGroups offers each group to the corner table, then to Common, then to Specific, and
 * stops at the next group 0; FinishEntity then settles what depends on the whole entity. A
 * POLYLINE or INSERT reads on through the entities that belong to it. The members hold the state
 * of the entity being read, so Parse sets them back before the first group is taken. A false from
 * a helper means failure, either with error_ set by Fail or with the reader's own error.
 */
#include "dxf/EntityParser.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdlib>

namespace dxf {
namespace {

struct KindOfType {
    std::string_view type;
    EntityKind kind;
};

constexpr KindOfType kGeometryTypes[] = {
    {"3DFACE", EntityKind::Face3d},         {"SOLID", EntityKind::Solid},
    {"TRACE", EntityKind::Trace},           {"LINE", EntityKind::Line},
    {"CIRCLE", EntityKind::Circle},         {"ARC", EntityKind::Arc},
    {"LWPOLYLINE", EntityKind::LwPolyline}, {"POLYLINE", EntityKind::Polyline},
    {"MESH", EntityKind::Mesh},             {"INSERT", EntityKind::Insert},
};

// The match is exact, in table order. Without a match kind keeps its value, so a caller must look
// at the result first.
bool GeometryKind(std::string_view type, EntityKind& kind) {
    for (const KindOfType& entry : kGeometryTypes) {
        if (entry.type == type) {
            kind = entry.kind;
            return true;
        }
    }
    return false;
}

// 3D faces, solids and traces: four corners, the fourth the third when not given.
bool HasCorners(EntityKind kind) {
    return kind == EntityKind::Face3d || kind == EntityKind::Solid || kind == EntityKind::Trace;
}

// Groups 10 to 18 give the X of points 0 to 8, 20 to 28 their Y, 30 to 38 their Z.
constexpr bool PointGroup(int code, int lastPoint) {
    // The last digit names the point and the tens digit the axis. Thickness (39) ends in 9 and
    // elevation (38) in 8, so neither passes as a coordinate where lastPoint is 3 or less.
    const int point = code % 10;
    return code >= 10 && code < 40 && point <= lastPoint;
}

// The corner and axis that each of the codes 10 to 39 gives a coordinate of, as
// PointGroup(code, 3) and SetCoordinate tell it: a table, as they are most groups of
// most drawings.
constexpr int kFirstPointCode = 10;
struct CornerAxis {
    signed char corner = -1;  // none for a code that gives no corner
    signed char axis = 0;
};
constexpr std::array<CornerAxis, 30> CornerTable() {
    std::array<CornerAxis, 30> table{};
    for (int code = kFirstPointCode; code < kFirstPointCode + 30; ++code) {
        // Code 23 becomes corner 3, axis 1: the Y of the fourth corner. Codes ending in 4 to 9
        // keep corner -1, which SetCorner turns away.
        if (PointGroup(code, 3))
            table[code - kFirstPointCode] = {static_cast<signed char>(code % 10), static_cast<signed char>(code / 10 - 1)};
    }
    return table;
}
constexpr std::array<CornerAxis, 30> kCornerOfCode = CornerTable();
// Indexed by CornerAxis::axis, so the order must stay X, Y, Z.
constexpr double Vec3::*kAxes[] = {&Vec3::x, &Vec3::y, &Vec3::z};

// A coordinate of a corner into corners; false for a code that gives none.
bool SetCorner(int code, double value, std::vector<Vec3>& corners, bool& fourthCorner) {
    // The subtraction is unsigned: a code below 10 wraps to a huge offset, and the one comparison
    // with the table's size turns away codes on both sides of it. The corner is then an index from
    // 0 to 3, so corners must already hold four points.
    const auto offset = static_cast<unsigned>(code) - unsigned{kFirstPointCode};
    if (offset >= kCornerOfCode.size() || kCornerOfCode[offset].corner < 0) return false;
    const CornerAxis& slot = kCornerOfCode[offset];
    corners[static_cast<std::size_t>(slot.corner)].*kAxes[slot.axis] = value;
    // One coordinate of the fourth corner is enough to count it as given; the flag stays set for
    // the rest of the entity.
    fourthCorner = fourthCorner || slot.corner == 3;
    return true;
}

void SetCoordinate(Vec3& point, int code, double value) {
    switch (code / 10) {
        case 1: point.x = value; break;
        case 2: point.y = value; break;
        default: point.z = value; break;
    }
}

// Handles are hexadecimal digits; anything else in them is decoded as any name.
void AssignName(std::string& name, std::string_view raw, const TextEncoding& encoding) {
    // The cast matters where char is signed: a byte from 0x80 up would be negative there and pass
    // as ASCII.
    const bool ascii = std::all_of(raw.begin(), raw.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (ascii) {
        name.assign(raw);
    } else {
        name = DecodeText(raw, encoding);
    }
}

// Flags of a VERTEX (group 70).
constexpr int kFrameControlPoint = 16;
constexpr int kPolyfaceVertex = 64;
// In a polyface, this bit together with 64 marks a vertex that gives a position; without 64 it
// marks a face record.
constexpr int kPolyfaceRecord = 128;

}  // namespace

// Gives false in every case, so that a check can report and leave in one return statement.
bool EntityParser::Fail(Place place, std::string message) {
    error_.kind = ErrorKind::Content;
    error_.place = place.Text();
    error_.detail = std::move(message);
    return false;
}

// The end of the stream counts as success when the reader has no error: the last entity has no
// group 0 after it.
bool EntityParser::SkipGroups() {
    while (reader_.Next()) {
        if (reader_.Current().code == 0) return true;
    }
    return !reader_.Error();
}

EntityParser::Outcome EntityParser::Parse(Entity& entity, SkippedCounts& skipped) {
    const Group& head = reader_.Current();
    EntityKind kind{};
    if (!GeometryKind(head.text, kind)) {
        // head is read only before the reader moves on, so the type is counted ahead of the
        // skipping.
        skipped.Add(SkipKindOf(head.text));
        return SkipGroups() ? Outcome::Skipped : Outcome::Failed;
    }
    entity.Reset(kind);
    entity.place = head.place;
    // What the entity before left here must not leak into this one: fourthCorner_ still true, for
    // instance, would keep FinishEntity from completing a triangle, and its fourth corner would
    // stay at the origin.
    paperSpace_ = false;
    invisible_ = false;
    startWidth_ = endWidth_ = 0;
    inAppData_ = false;
    inSubDMesh_ = false;
    meshPhase_ = MeshPhase::Start;
    meshFaceLeft_ = 0;
    attributesFollow_ = false;
    fourthCorner_ = false;
    densityM_ = densityN_ = 0;
    // These kinds have a fixed number of points, which the setters index without a check of the
    // list's size. Polylines and meshes start empty and grow by one point per vertex.
    switch (kind) {
        case EntityKind::Face3d:
        case EntityKind::Solid:
        case EntityKind::Trace: entity.points.assign(4, Vec3{}); break;
        case EntityKind::Line: entity.points.assign(2, Vec3{}); break;
        case EntityKind::Circle:
        case EntityKind::Arc:
        case EntityKind::Insert: entity.points.assign(1, Vec3{}); break;
        default: break;
    }
    if (!ReadGroups(entity)) return Outcome::Failed;
    if (!FinishEntity(entity)) return Outcome::Failed;
    // ReadGroups has stopped at the group 0 after the POLYLINE's own groups, where its first
    // VERTEX is expected. By then its flags and default widths are known, which AddVertex needs.
    if (kind == EntityKind::Polyline && !ReadPolylineVertices(entity)) return Outcome::Failed;
    if (kind == EntityKind::Insert && attributesFollow_ && !ReadAttributes(skipped)) return Outcome::Failed;
    // Judged last, so that the vertices or attributes of a skipped entity are read too; otherwise
    // the next Parse would start at a VERTEX or ATTRIB. An entity both in paper space and
    // invisible is counted once, under paper space.
    if (paperSpace_) {
        skipped.Add(Skip::PaperSpace);
        return Outcome::Skipped;
    }
    if (invisible_) {
        skipped.Add(Skip::Invisible);
        return Outcome::Skipped;
    }
    return Outcome::Geometry;
}

bool EntityParser::ReadGroups(Entity& entity) {
    const bool corners = HasCorners(entity.kind);
    while (reader_.Next()) {
        const Group& group = reader_.Current();
        if (group.code == 0) return true;
        // Application data between "{NAME" and "}" may use any code for its own ends.
        if (group.code == 102) {
            inAppData_ = !group.text.empty() && group.text.front() == '{';
            continue;
        }
        if (inAppData_) continue;
        // Corners are most groups of most drawings: taken before the rest is asked, and
        // those that follow one without becoming groups where the file allows.
        if (corners && SetCorner(group.code, group.number, entity.points, fourthCorner_)) {
            reader_.TakeNumbers(
                [this, &entity](int code, double value) { return SetCorner(code, value, entity.points, fourthCorner_); });
            continue;
        }
        // Codes that Common takes never reach Specific, so a kind cannot give one of them another
        // meaning without a change there.
        if (Common(group, entity)) continue;
        if (!Specific(group, entity)) return false;
    }
    return !reader_.Error();
}

bool EntityParser::FinishEntity(Entity& entity) {
    // A face with three corners thus ends with points[3] equal to points[2].
    if (HasCorners(entity.kind) && !fourthCorner_) entity.points[3] = entity.points[2];
    // Done at the end because the constant width (43) may come after vertices that have no width
    // of their own.
    if (entity.kind == EntityKind::LwPolyline) {
        // Widths of its own outweigh the constant width, each end on its own.
        for (double& width : entity.startWidths) width = width == kNoWidth ? startWidth_ : width;
        for (double& width : entity.endWidths) width = width == kNoWidth ? endWidth_ : width;
    }
    if (entity.kind != EntityKind::Mesh) return true;
    if (meshFaceLeft_ > 0)
        return Fail(entity.place, "the face list of the MESH ends inside a face");
    // MeshFaceItem checks face indices against the announced count, as it cannot rely on the
    // list's length. Only this equality makes those indices valid for points.
    if (static_cast<std::int64_t>(entity.points.size()) != meshVertexCount_)
        return Fail(entity.place, "the MESH announces " + std::to_string(meshVertexCount_) +
                                      " vertices and gives " + std::to_string(entity.points.size()));
    return true;
}

// True when the group was taken. Groups 67 and 60 only set a flag here, since the rest of the
// entity has still to be read.
bool EntityParser::Common(const Group& group, Entity& entity) {
    switch (group.code) {
        case 8: entity.layer = drawing_.LayerIndex(group.text); return true;
        case 62: entity.colour = group.Int(); return true;
        case 420: entity.trueColor = TrueColourOf(group.integer); return true;
        case 5: AssignName(entity.handle, group.text, drawing_.encoding); return true;
        case 39: entity.thickness = group.number; return true;
        case 210: entity.extrusion.x = group.number; return true;
        case 220: entity.extrusion.y = group.number; return true;
        case 230: entity.extrusion.z = group.number; return true;
        case 67: paperSpace_ = group.integer != 0; return true;
        case 60: invisible_ = group.integer != 0; return true;
        default: return false;
    }
}

// False only when the MESH content is wrong; groups a kind has no use for are passed over.
bool EntityParser::Specific(const Group& group, Entity& entity) {
    const int code = group.code;
    switch (entity.kind) {
        case EntityKind::Face3d:
        case EntityKind::Solid:
        case EntityKind::Trace: return true;  // their corners are read before
        case EntityKind::Line:
            // PointGroup has limited the last digit to 0 or 1, the two points Parse made room for:
            // code 21 sets the Y of points[1].
            if (PointGroup(code, 1)) SetCoordinate(entity.points[code % 10], code, group.number);
            return true;
        case EntityKind::Circle:
        case EntityKind::Arc:
            if (PointGroup(code, 0)) SetCoordinate(entity.points[0], code, group.number);
            if (code == 40) entity.radius = group.number;
            if (code == 50) entity.startAngle = group.number;
            if (code == 51) entity.endAngle = group.number;
            return true;
        case EntityKind::LwPolyline: LwPolyline(group, entity); return true;
        case EntityKind::Polyline:
            if (code == 30) entity.elevation = group.number;
            if (code == 70) entity.flags = group.Int();
            if (code == 71) entity.meshM = group.Int();
            if (code == 72) entity.meshN = group.Int();
            if (code == 73) densityM_ = group.Int();
            if (code == 74) densityN_ = group.Int();
            // These become the widths of each vertex that gives none; AddVertex fills them in as
            // it adds the vertex.
            if (code == 40) startWidth_ = group.number;
            if (code == 41) endWidth_ = group.number;
            return true;
        case EntityKind::Insert: Insert(group, entity); return true;
        case EntityKind::Mesh: return Mesh(group, entity);
    }
    return true;
}

void EntityParser::LwPolyline(const Group& group, Entity& entity) {
    const int code = group.code;
    // Each X opens a vertex and adds to all four lists, which keeps them the same length and lets
    // one index serve them all. The width mark stays until FinishEntity replaces it.
    if (code == 10) {
        entity.points.push_back({group.number, 0, 0});
        entity.bulges.push_back(0);
        entity.startWidths.push_back(kNoWidth);
        entity.endWidths.push_back(kNoWidth);
    } else if (code == 43) {
        startWidth_ = endWidth_ = group.number;
    } else if (code == 38) {
        entity.elevation = group.number;
    } else if (code == 70) {
        entity.flags = group.Int();
    } else if (!entity.points.empty()) {
        // The groups of a vertex follow its X.
        if (code == 20) entity.points.back().y = group.number;
        if (code == 42) entity.bulges.back() = group.number;
        if (code == 40) entity.startWidths.back() = group.number;
        if (code == 41) entity.endWidths.back() = group.number;
    }
}

void EntityParser::Insert(const Group& group, Entity& entity) {
    switch (group.code) {
        case 2: entity.block = std::string(group.text); break;
        case 10:
        case 20:
        case 30: SetCoordinate(entity.points[0], group.code, group.number); break;
        case 41: entity.scale.x = group.number; break;
        case 42: entity.scale.y = group.number; break;
        case 43: entity.scale.z = group.number; break;
        case 50: entity.rotation = group.number; break;
        case 70: entity.columns = group.Int(); break;
        case 71: entity.rows = group.Int(); break;
        case 44: entity.columnSpacing = group.number; break;
        case 45: entity.rowSpacing = group.number; break;
        // Only noted here: Parse reads the attributes once the insert's own groups are done.
        case 66: attributesFollow_ = group.integer != 0; break;
        default: break;
    }
}

// A MESH lists its vertex count (92) and positions (10), then the size of its face list
// (93) and the list: for each face its vertex count and indices (90). Edges, creases and
// overrides follow, their 90 groups not to be taken for faces.
bool EntityParser::Mesh(const Group& group, Entity& entity) {
    const int code = group.code;
    // Groups count only while the subclass marker read last names the mesh; another marker closes
    // the section again.
    if (code == 100) {
        inSubDMesh_ = group.text == "AcDbSubDMesh";
        return true;
    }
    if (!inSubDMesh_) return true;
    // The phase only moves forward, so a 92, 93 or 90 that comes later in the entity is not taken
    // for the start of a list.
    if (meshPhase_ == MeshPhase::Start && code == 92) {
        meshVertexCount_ = group.integer;
        meshPhase_ = MeshPhase::Vertices;
    } else if (meshPhase_ == MeshPhase::Vertices && code >= 10 && code <= 30 && code % 10 == 0) {
        if (code == 10) entity.points.emplace_back();
        if (!entity.points.empty()) SetCoordinate(entity.points.back(), code, group.number);
    } else if (meshPhase_ <= MeshPhase::Vertices && code == 93) {
        // The size counts the list's items, not its faces: two triangles and a quad make 2 * (1 +
        // 3) + (1 + 4) = 13. A list of size 0 goes straight to Rest, so no 90 after it is read as
        // a face.
        meshItemsLeft_ = group.integer;
        meshPhase_ = meshItemsLeft_ > 0 ? MeshPhase::Faces : MeshPhase::Rest;
    } else if (meshPhase_ == MeshPhase::Faces && code == 90) {
        return MeshFaceItem(group, entity);
    } else if (code == 94 || code == 95) {
        meshPhase_ = MeshPhase::Rest;
    }
    return true;
}

bool EntityParser::MeshFaceItem(const Group& group, Entity& entity) {
    // The phase may change before the item is stored, as the last item is still handled below. For
    // a list of 4 with the items 3, 0, 1, 2, the 3 opens a face and the indices bring
    // meshFaceLeft_ back to 0. Were the size 3, one index would be left over and FinishEntity
    // would refuse the MESH.
    if (--meshItemsLeft_ == 0) meshPhase_ = MeshPhase::Rest;
    if (meshFaceLeft_ == 0) {
        if (group.integer <= 0 || group.integer > meshVertexCount_)
            return Fail(group.place, "a MESH face of " + std::to_string(group.integer) + " vertices");
        meshFaceLeft_ = group.integer;
        entity.faceSizes.push_back(static_cast<std::uint32_t>(meshFaceLeft_));
        return true;
    }
    if (group.integer < 0 || group.integer >= meshVertexCount_)
        return Fail(group.place, "face index " + std::to_string(group.integer) +
                                     " out of range: the MESH has " + std::to_string(meshVertexCount_) +
                                     " vertices");
    entity.faceIndices.push_back(static_cast<std::uint32_t>(group.integer));
    --meshFaceLeft_;
    return true;
}

bool EntityParser::ReadPolylineVertices(Entity& entity) {
    while (reader_.Current().Is(0, "VERTEX")) {
        PolylineVertex vertex;
        vertex.place = reader_.Current().place;
        // A vertex starts outside application data, even if a "{NAME" before it was never closed.
        inAppData_ = false;
        while (reader_.Next()) {
            const Group& group = reader_.Current();
            if (group.code == 0) break;
            if (group.code == 102) {
                inAppData_ = !group.text.empty() && group.text.front() == '{';
                continue;
            }
            if (inAppData_) continue;
            if (PointGroup(group.code, 0)) SetCoordinate(vertex.point, group.code, group.number);
            if (group.code == 42) vertex.bulge = group.number;
            if (group.code == 40) vertex.startWidth = group.number;
            if (group.code == 41) vertex.endWidth = group.number;
            if (group.code == 70) vertex.flags = group.Int();
            if (group.code == 62) vertex.colour = group.Int();
            // Codes 71 to 74 fill indices[0] to indices[3]; those not given stay 0, which ends a
            // face record.
            if (group.code >= 71 && group.code <= 74) vertex.indices[group.code - 71] = group.Int();
        }
        // The inner loop also ends when the stream does, so an error must be told from a next
        // group 0 before the vertex is added.
        if (reader_.Error()) return false;
        if (!AddVertex(entity, vertex)) return false;
    }
    if (!reader_.Current().Is(0, "SEQEND"))
        return Fail(reader_.Current().place, "expected 0 SEQEND after the vertices of the POLYLINE at " +
                                                 entity.place.Text());
    // SEQEND may have groups of its own; past them the reader stands at the next entity, as
    // callers of Parse expect.
    if (!SkipGroups()) return false;
    // The polyface flag outweighs the mesh flag, as it does in AddVertex. The check needs the full
    // count of vertices and so comes last.
    if ((entity.flags & kPolygonMesh) != 0 && (entity.flags & kPolyface) == 0) return CheckPolygonMesh(entity);
    return true;
}

bool EntityParser::AddVertex(Entity& entity, const PolylineVertex& vertex) {
    if ((entity.flags & kPolyface) == 0) {
        // Frame control points of a fitted curve or surface are not on it.
        if ((vertex.flags & kFrameControlPoint) != 0) return true;
        entity.points.push_back(vertex.point);
        entity.bulges.push_back(vertex.bulge);
        entity.startWidths.push_back(vertex.startWidth == kNoWidth ? startWidth_ : vertex.startWidth);
        entity.endWidths.push_back(vertex.endWidth == kNoWidth ? endWidth_ : vertex.endWidth);
        return true;
    }
    // Vertices of a polyface without this bit give neither a position nor a face.
    if ((vertex.flags & kPolyfaceRecord) == 0) return true;
    if ((vertex.flags & kPolyfaceVertex) != 0) {
        entity.points.push_back(vertex.point);
        return true;
    }
    // A face record: up to four indices from 1, the first 0 ending them; a negative one
    // only hides the edge that starts there.
    std::uint32_t size = 0;
    // The indices 1, -2, 3, 0 give a face of size 3 with the stored indices 0, 1, 2. Only vertices
    // already read can be referred to, so the range check uses the list as it stands.
    for (const int index : vertex.indices) {
        if (index == 0) break;
        const auto magnitude = static_cast<std::size_t>(std::abs(index));
        if (magnitude > entity.points.size())
            return Fail(vertex.place, "face index " + std::to_string(index) +
                                          " out of range: the polyface has " +
                                          std::to_string(entity.points.size()) + " vertices before it");
        entity.faceIndices.push_back(static_cast<std::uint32_t>(magnitude - 1));
        ++size;
    }
    if (size < 3) {
        // Fewer than three corners make no face. The indices already added are taken back, or
        // those of every later face would be shifted against faceSizes.
        entity.faceIndices.resize(entity.faceIndices.size() - size);
        return true;
    }
    entity.faceSizes.push_back(size);
    entity.faceColours.push_back(vertex.colour);
    return true;
}

// The sizes must be positive, since -2 x -3 would also match six vertices. The product is taken in
// 64 bits, where that of two ints cannot overflow.
bool EntityParser::CheckPolygonMesh(Entity& entity) {
    const auto count = static_cast<std::int64_t>(entity.points.size());
    const auto product = [](int m, int n) { return static_cast<std::int64_t>(m) * n; };
    if (entity.meshM > 0 && entity.meshN > 0 && product(entity.meshM, entity.meshN) == count) return true;
    // A smoothed mesh lists the vertices of its surface density instead.
    if (densityM_ > 0 && densityN_ > 0 && product(densityM_, densityN_) == count) {
        entity.meshM = densityM_;
        entity.meshN = densityN_;
        return true;
    }
    return Fail(entity.place, "a polygon mesh of " + std::to_string(entity.meshM) + " x " +
                                  std::to_string(entity.meshN) + " vertices lists " + std::to_string(count));
}

bool EntityParser::ReadAttributes(SkippedCounts& skipped) {
    while (reader_.Current().Is(0, "ATTRIB")) {
        skipped.Add(Skip::Texts);
        if (!SkipGroups()) return false;
    }
    // Unlike after a POLYLINE, SEQEND may be absent here: the reader then already stands at the
    // group 0 that follows the insert.
    if (reader_.Current().Is(0, "SEQEND")) return SkipGroups();
    return true;
}

}  // namespace dxf
