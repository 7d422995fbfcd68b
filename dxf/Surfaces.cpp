/*
 * Turns one drawing entity into the vertices and faces of a mesh. BuildSurface clears the mesh,
 * lets IsSurface turn away what has no faces, then picks a builder by entity kind, and the
 * builders fill the mesh through one MeshMaker. Kinds given in object coordinates are built flat,
 * with thickness along Z, and end with ToWorld; lines, 3D faces, meshes and 3D polylines already
 * have their final coordinates and skip it. SubMesh stands apart: it copies chosen faces out of a
 * finished mesh.
 */
#include "dxf/Surfaces.h"

#include <optional>
#include <unordered_map>

#include "dxf/Curves.h"
#include "dxf/MeshMaker.h"
#include "dxf/WideStrip.h"

namespace dxf {
namespace {

double Cross2(Vec3 u, Vec3 v) { return u.x * v.y - u.y * v.x; }

// Where the segments p-q and r-s cross each other in the XY plane, not only touch; the
// point takes its Z from p-q.
std::optional<Vec3> Crossing(Vec3 p, Vec3 q, Vec3 r, Vec3 s) {
    // Positive when c lies left of the line from a to b, negative when right of it, zero when on
    // it.
    const auto side = [](Vec3 a, Vec3 b, Vec3 c) { return Cross2(b - a, c - a); };
    const double r1 = side(p, q, r), s1 = side(p, q, s), p1 = side(r, s, p), q1 = side(r, s, q);
    // Each segment must have the ends of the other strictly on both sides. A zero, as for a shared
    // corner or collinear segments, fails the test, and so does a NaN.
    if (!((r1 > 0 && s1 < 0) || (r1 < 0 && s1 > 0)) || !((p1 > 0 && q1 < 0) || (p1 < 0 && q1 > 0)))
        return std::nullopt;
    // p1 and q1 have opposite signs here, so the divisor is not zero and t lies between 0 and 1:
    // p1 = 3 and q1 = -1 give t = 0.75.
    const double t = p1 / (p1 - q1);
    return p + t * (q - p);
}

// The two halves of a bow tie turn opposite ways: each is made to turn left.
std::vector<Vec3> TurningLeft(Vec3 a, Vec3 b, Vec3 c) {
    if (Cross2(b - a, c - a) < 0) return {a, c, b};
    return {a, b, c};
}

// A SOLID or TRACE fills the outline of its corners 1, 2, 4, 3. Given in another order
// that outline crosses itself, and the fill is the two triangles on either side of the
// crossing: a bow tie.
std::vector<std::vector<Vec3>> SolidPieces(const Entity& entity) {
    // Named in outline order a, b, c, d, which is why the last two points change places.
    const Vec3 a = entity.points[0], b = entity.points[1], c = entity.points[3], d = entity.points[2];
    if (c == d) return {{a, b, d}};
    // Sides b-c and d-a cross. Corners (0,0), (2,0), (2,2), (0,2) in file order give a = (0,0), b
    // = (2,0), c = (0,2), d = (2,2) and x = (1,1): triangle a, b, x already turns left, while c,
    // d, x turns right and becomes c, x, d.
    if (const std::optional<Vec3> x = Crossing(b, c, d, a)) return {TurningLeft(a, b, *x), TurningLeft(c, d, *x)};
    // The other pair of opposite sides, a-b and c-d; neighbouring sides share a corner and so
    // cannot cross.
    if (const std::optional<Vec3> x = Crossing(a, b, c, d)) return {TurningLeft(b, c, *x), TurningLeft(d, a, *x)};
    return {{a, b, c, d}};
}

void Corners(const Entity& entity, MeshMaker& maker) {
    if (entity.kind != EntityKind::Face3d) {
        for (const std::vector<Vec3>& piece : SolidPieces(entity)) maker.Plate(piece, {0, 0, entity.thickness});
        return;
    }
    // Most drawings are mostly 3D faces: their corners go straight into the mesh, through
    // no list of their own.
    const std::vector<Vec3>& p = entity.points;
    // A 3D face with three corners repeats the third as the fourth. Dropping the repeat avoids a
    // face with a side of no length.
    const bool triangle = p[3] == p[2];
    const std::uint32_t a = maker.Vertices(p.data(), triangle ? 3 : 4);
    if (triangle) {
        maker.Face({a, a + 1, a + 2});
    } else {
        maker.Face({a, a + 1, a + 2, a + 3});
    }
}

void Circle(const Entity& entity, MeshMaker& maker) {
    maker.Prism(ArcPath(entity, kFullTurn), {0, 0, entity.thickness});
}

void PolygonMesh(const Entity& entity, MeshMaker& maker) {
    // The face indices below count from 0, so they rely on the mesh being empty when the points go
    // in, as BuildSurface leaves it.
    for (const Vec3& p : entity.points) maker.Vertex(p);
    const auto m = static_cast<std::uint32_t>(entity.meshM);
    const auto n = static_cast<std::uint32_t>(entity.meshN);
    // A grid needs two vertices each way to have a face; a smaller one leaves vertices and no
    // faces.
    if (m < 2 || n < 2) return;
    // A closed direction has one more band of faces, from the last line of vertices back to the
    // first. With m = 3 and n = 4 an open mesh has 2 * 3 faces, and one closed in M has 3 * 3.
    const std::uint32_t rows = (entity.flags & kPolylineClosed) != 0 ? m : m - 1;
    const std::uint32_t columns = (entity.flags & kPolygonMeshClosedN) != 0 ? n : n - 1;
    for (std::uint32_t i = 0; i < rows; ++i) {
        for (std::uint32_t j = 0; j < columns; ++j) {
            // The remainder matters only in that closing band: with m = 3, row 2 joins row 0.
            // Vertex (i, j) has number i * n + j, so the points must come row by row, n to a row.
            const std::uint32_t i2 = (i + 1) % m;
            const std::uint32_t j2 = (j + 1) % n;
            maker.Face({i * n + j, i * n + j2, i2 * n + j2, i2 * n + j});
        }
    }
}

// The face lists are copied whole instead of going through maker.Face, so that face k of the mesh
// is still face k of the entity and matches its faceColours.
void IndexedFaces(const Entity& entity, scene::MeshData& mesh, MeshMaker& maker) {
    for (const Vec3& p : entity.points) maker.Vertex(p);
    mesh.faceIndices = entity.faceIndices;
    mesh.faceSizes = entity.faceSizes;
}

// MESH faces of fewer than three vertices show nothing.
void MeshFaces(const Entity& entity, MeshMaker& maker) {
    for (const Vec3& p : entity.points) maker.Vertex(p);
    std::size_t at = 0;
    for (const std::uint32_t size : entity.faceSizes) {
        if (size >= 3) {
            const std::uint32_t* const first = entity.faceIndices.data() + at;
            maker.Face(std::vector<std::uint32_t>(first, first + size));
        }
        // Skipped faces use up their indices too. With sizes 4, 2, 3 the last face starts at index
        // 6, though it is only the second one added.
        at += size;
    }
}

// A 2D polyline in its object coordinates: a strip where it has a width, its path
// extruded where it has only a thickness.
void PlanarPolyline(const Entity& entity, MeshMaker& maker) {
    const PolylinePath path = PathOfPolyline(entity, true);
    if (IsWide(entity)) {
        BuildWideStrip(path, entity.thickness, maker);
    } else {
        maker.Extrude(path.points, path.closed, {0, 0, entity.thickness});
    }
    // Both branches work in object coordinates, where thickness runs along Z, so one turn at the
    // end serves points and extrusion alike.
    maker.ToWorld(Ocs::OfExtrusion(entity.extrusion));
}

}  // namespace

bool IsSurface(const Entity& entity) {
    // A negative thickness counts too: it extrudes the other way.
    const bool thick = entity.thickness != 0;
    switch (entity.kind) {
        case EntityKind::Line:
        case EntityKind::Circle:
        case EntityKind::Arc: return thick;
        case EntityKind::LwPolyline: return thick || IsWide(entity);
        case EntityKind::Polyline:
            // These two carry faces of their own, so neither thickness nor width matters.
            if ((entity.flags & (kPolyface | kPolygonMesh)) != 0) return true;
            return thick || IsWide(entity);
        case EntityKind::Insert: return false;
        default: return true;
    }
}

// The mesh is emptied even when the result is false, so a caller can reuse one mesh for many
// entities. True means the kind was handled, not that there are faces: a polygon mesh with m = 1
// returns true without any.
bool BuildSurface(const Entity& entity, scene::MeshData& mesh) {
    mesh.Clear();
    if (!IsSurface(entity)) return false;
    MeshMaker maker(mesh);
    // Only the entities in their object coordinates need it: not every 3D face.
    const auto ocs = [&entity] { return Ocs::OfExtrusion(entity.extrusion); };
    switch (entity.kind) {
        case EntityKind::Face3d: Corners(entity, maker); return true;
        case EntityKind::Solid:
        case EntityKind::Trace:
            Corners(entity, maker);
            maker.ToWorld(ocs());
            return true;
        case EntityKind::Line:
            // The ends of a line are not in object coordinates, so the offset follows the
            // extrusion direction itself. It is normalized first, as only thickness sets the
            // distance: extrusion (0, 0, -2) with thickness 3 moves the copy by (0, 0, -3).
            maker.Extrude(entity.points, false, entity.thickness * Normalized(entity.extrusion));
            return true;
        case EntityKind::Circle:
            Circle(entity, maker);
            maker.ToWorld(ocs());
            return true;
        case EntityKind::Arc:
            maker.Extrude(ArcPath(entity, ArcSweep(entity)), false, {0, 0, entity.thickness});
            maker.ToWorld(ocs());
            return true;
        case EntityKind::LwPolyline:
            PlanarPolyline(entity, maker);
            return true;
        case EntityKind::Polyline:
            // One entity kind covers four shapes, told apart by flags. The mesh flags come first,
            // since their points are not a path to extrude.
            if ((entity.flags & kPolyface) != 0) {
                IndexedFaces(entity, mesh, maker);
                return true;
            }
            if ((entity.flags & kPolygonMesh) != 0) {
                PolygonMesh(entity, maker);
                return true;
            }
            if ((entity.flags & kPolyline3d) == 0) {
                PlanarPolyline(entity, maker);
                return true;
            }
            // A 3D polyline is extruded as a line is, without a turn from object coordinates.
            maker.Extrude(PathOfPolyline(entity, false).points, (entity.flags & kPolylineClosed) != 0,
                          entity.thickness * Normalized(entity.extrusion));
            return true;
        case EntityKind::Mesh: MeshFaces(entity, maker); return true;
        case EntityKind::Insert: return false;
    }
    return false;
}

namespace {

// A template because scene::MeshData and scene::Mesh are separate types that name these arrays
// alike. Every entry of faces must be a valid face number of mesh; the result keeps their order,
// and a face listed twice appears twice.
template <typename MeshLike>
scene::MeshData PartOf(const MeshLike& mesh, const std::vector<std::uint32_t>& faces) {
    // Faces lie end to end in faceIndices, so each start is the sum of the sizes before it: sizes
    // 4, 3, 4 start at 0, 4 and 7.
    std::vector<std::size_t> firstIndex(mesh.faceSizes.size());
    std::size_t at = 0;
    for (std::size_t f = 0; f < mesh.faceSizes.size(); ++f) {
        firstIndex[f] = at;
        at += mesh.faceSizes[f];
    }
    scene::MeshData part;
    std::unordered_map<std::uint32_t, std::uint32_t> renumbered;
    for (const std::uint32_t face : faces) {
        const std::uint32_t size = mesh.faceSizes[face];
        for (std::uint32_t k = 0; k < size; ++k) {
            const std::uint32_t old = mesh.faceIndices[firstIndex[face] + k];
            // The size is read before the insertion, so a new vertex gets the next free number and
            // a known one keeps its own. Faces 7, 2, 9 and 9, 2, 5 become 0, 1, 2 and 2, 1, 3.
            const auto inserted = renumbered.emplace(old, static_cast<std::uint32_t>(renumbered.size()));
            if (inserted.second) {
                // Positions are appended only for new vertices, in the order of their new numbers,
                // which keeps the two in step. The index is widened before the multiplication, as
                // three times a 32-bit number may not fit in 32 bits.
                const double* const position = mesh.positions.data() + std::size_t{old} * 3;
                part.positions.insert(part.positions.end(), position, position + 3);
            }
            part.faceIndices.push_back(inserted.first->second);
        }
        part.faceSizes.push_back(size);
    }
    return part;
}

}  // namespace

scene::MeshData SubMesh(const scene::MeshData& mesh, const std::vector<std::uint32_t>& faces) {
    return PartOf(mesh, faces);
}

scene::MeshData SubMesh(const scene::Mesh& mesh, const std::vector<std::uint32_t>& faces) {
    return PartOf(mesh, faces);
}

}  // namespace dxf
