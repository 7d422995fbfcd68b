#include "dxf/Surfaces.h"

#include <cmath>
#include <unordered_map>

namespace dxf {
namespace {

constexpr double kPi = 3.14159265358979323846;

double Radians(double degrees) { return degrees * kPi / 180.0; }

int SegmentsFor(double sweep) {
    const double share = std::ceil(kCircleSegments * std::fabs(sweep) / (2 * kPi));
    return share < 1 ? 1 : share > kCircleSegments ? kCircleSegments : static_cast<int>(share);
}

class MeshMaker {
public:
    explicit MeshMaker(scene::Mesh& mesh) : mesh_(mesh) {}

    std::uint32_t Vertex(Vec3 p) {
        mesh_.positions.insert(mesh_.positions.end(), {p.x, p.y, p.z});
        return static_cast<std::uint32_t>(mesh_.positions.size() / 3 - 1);
    }
    void Face(std::initializer_list<std::uint32_t> indices) {
        mesh_.faceIndices.insert(mesh_.faceIndices.end(), indices);
        mesh_.faceSizes.push_back(static_cast<std::uint32_t>(indices.size()));
    }
    void Face(const std::vector<std::uint32_t>& indices) {
        mesh_.faceIndices.insert(mesh_.faceIndices.end(), indices.begin(), indices.end());
        mesh_.faceSizes.push_back(static_cast<std::uint32_t>(indices.size()));
    }
    // The points of path and the same moved by offset; a quad for each step of the path.
    // Returns the index of the first point.
    // Room for vertices, face indices and faces more, so that nothing grows twice.
    void Reserve(std::size_t vertices, std::size_t indices, std::size_t faces) {
        mesh_.positions.reserve(mesh_.positions.size() + 3 * vertices);
        mesh_.faceIndices.reserve(mesh_.faceIndices.size() + indices);
        mesh_.faceSizes.reserve(mesh_.faceSizes.size() + faces);
    }
    std::uint32_t Extrude(const std::vector<Vec3>& path, bool closed, Vec3 offset) {
        const auto count = static_cast<std::uint32_t>(path.size());
        Reserve(2 * path.size(), 6 * path.size(), path.size() + 2);
        const std::uint32_t first = static_cast<std::uint32_t>(mesh_.VertexCount());
        for (const Vec3& p : path) Vertex(p);
        for (const Vec3& p : path) Vertex(p + offset);
        if (count < 2) return first;
        const std::uint32_t steps = closed ? count : count - 1;
        for (std::uint32_t i = 0; i < steps; ++i) {
            const std::uint32_t next = (i + 1) % count;
            Face({first + i, first + next, first + count + next, first + count + i});
        }
        return first;
    }
    // The closed outline extruded, with its bottom and top.
    void Prism(const std::vector<Vec3>& outline, Vec3 offset) {
        const auto count = static_cast<std::uint32_t>(outline.size());
        const std::uint32_t first = Extrude(outline, true, offset);
        std::vector<std::uint32_t> bottom;
        std::vector<std::uint32_t> top;
        for (std::uint32_t i = 0; i < count; ++i) {
            bottom.push_back(first + count - 1 - i);
            top.push_back(first + count + i);
        }
        Face(bottom);
        Face(top);
    }
    void ToWorld(const Ocs& ocs, std::size_t fromVertex = 0) {
        for (std::size_t i = fromVertex * 3; i + 2 < mesh_.positions.size(); i += 3) {
            const Vec3 world = ocs.ToWorld({mesh_.positions[i], mesh_.positions[i + 1], mesh_.positions[i + 2]});
            mesh_.positions[i] = world.x;
            mesh_.positions[i + 1] = world.y;
            mesh_.positions[i + 2] = world.z;
        }
    }

private:
    scene::Mesh& mesh_;
};

// The points of an arc of a polyline segment from a to b with this bulge, without a and b.
void AppendBulge(Vec3 a, Vec3 b, double bulge, std::vector<Vec3>& path) {
    const double angle = 4 * std::atan(bulge);
    const Vec3 chord = b - a;
    const double length = std::hypot(chord.x, chord.y);
    if (length == 0 || angle == 0) return;
    const Vec3 middle = 0.5 * (a + b);
    const Vec3 left{-chord.y / length, chord.x / length, 0};
    const Vec3 centre = middle + ((length / 2) / std::tan(angle / 2)) * left;
    const double radius = std::hypot(a.x - centre.x, a.y - centre.y);
    const double start = std::atan2(a.y - centre.y, a.x - centre.x);
    const int segments = SegmentsFor(angle);
    for (int k = 1; k < segments; ++k) {
        const double at = start + angle * k / segments;
        path.push_back({centre.x + radius * std::cos(at), centre.y + radius * std::sin(at), a.z});
    }
}

// A polyline's vertices with its arcs as segments, all at one elevation for 2D ones.
std::vector<Vec3> PolylinePath(const Entity& entity, bool planar) {
    std::vector<Vec3> path;
    const std::size_t count = entity.points.size();
    const bool closed = (entity.flags & kPolylineClosed) != 0;
    for (std::size_t i = 0; i < count; ++i) {
        Vec3 p = entity.points[i];
        if (planar) p.z = entity.elevation;
        path.push_back(p);
        const bool lastStep = i + 1 == count;
        if (!planar || (lastStep && !closed) || i >= entity.bulges.size() || entity.bulges[i] == 0) continue;
        Vec3 next = entity.points[lastStep ? 0 : i + 1];
        next.z = entity.elevation;
        AppendBulge(p, next, entity.bulges[i], path);
    }
    return path;
}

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

void Corners(const Entity& entity, MeshMaker& maker) {
    const bool triangle = entity.points[3] == entity.points[2];
    // SOLID and TRACE give their corners in the order 1, 2, 4, 3 of the outline.
    const bool crossed = entity.kind != EntityKind::Face3d;
    const std::size_t count = triangle ? 3 : 4;
    const std::size_t order[4] = {0, 1, crossed && !triangle ? 3u : 2u, crossed ? 2u : 3u};
    if (entity.kind == EntityKind::Face3d || entity.thickness == 0) {
        maker.Reserve(count, count, 1);
        const std::uint32_t first = maker.Vertex(entity.points[order[0]]);
        for (std::size_t i = 1; i < count; ++i) maker.Vertex(entity.points[order[i]]);
        if (triangle) {
            maker.Face({first, first + 1, first + 2});
        } else {
            maker.Face({first, first + 1, first + 2, first + 3});
        }
        return;
    }
    std::vector<Vec3> outline;
    for (std::size_t i = 0; i < count; ++i) outline.push_back(entity.points[order[i]]);
    maker.Prism(outline, {0, 0, entity.thickness});
}

void Circle(const Entity& entity, MeshMaker& maker) {
    maker.Prism(ArcPath(entity, 2 * kPi), {0, 0, entity.thickness});
}

double ArcSweep(const Entity& entity) {
    double sweep = std::fmod(entity.endAngle - entity.startAngle, 360.0);
    if (sweep <= 0) sweep += 360.0;
    return Radians(sweep);
}

void PolygonMesh(const Entity& entity, MeshMaker& maker) {
    for (const Vec3& p : entity.points) maker.Vertex(p);
    const auto m = static_cast<std::uint32_t>(entity.meshM);
    const auto n = static_cast<std::uint32_t>(entity.meshN);
    if (m < 2 || n < 2) return;
    const std::uint32_t rows = (entity.flags & kPolylineClosed) != 0 ? m : m - 1;
    const std::uint32_t columns = (entity.flags & kPolygonMeshClosedN) != 0 ? n : n - 1;
    for (std::uint32_t i = 0; i < rows; ++i) {
        for (std::uint32_t j = 0; j < columns; ++j) {
            const std::uint32_t i2 = (i + 1) % m;
            const std::uint32_t j2 = (j + 1) % n;
            maker.Face({i * n + j, i * n + j2, i2 * n + j2, i2 * n + j});
        }
    }
}

void IndexedFaces(const Entity& entity, scene::Mesh& mesh, MeshMaker& maker) {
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
        at += size;
    }
}

}  // namespace

bool BuildSurface(const Entity& entity, scene::Mesh& mesh) {
    mesh = scene::Mesh{};
    MeshMaker maker(mesh);
    // Only the entities in their object coordinates need it: not every 3D face.
    const auto ocs = [&entity] { return Ocs::OfExtrusion(entity.extrusion); };
    const bool thick = entity.thickness != 0;
    switch (entity.kind) {
        case EntityKind::Face3d: Corners(entity, maker); return true;
        case EntityKind::Solid:
        case EntityKind::Trace:
            Corners(entity, maker);
            maker.ToWorld(ocs());
            return true;
        case EntityKind::Line:
            if (!thick) return false;
            maker.Extrude(entity.points, false, entity.thickness * Normalized(entity.extrusion));
            return true;
        case EntityKind::Circle:
            if (!thick) return false;
            Circle(entity, maker);
            maker.ToWorld(ocs());
            return true;
        case EntityKind::Arc:
            if (!thick) return false;
            maker.Extrude(ArcPath(entity, ArcSweep(entity)), false, {0, 0, entity.thickness});
            maker.ToWorld(ocs());
            return true;
        case EntityKind::LwPolyline:
            if (!thick) return false;
            maker.Extrude(PolylinePath(entity, true), (entity.flags & kPolylineClosed) != 0,
                          {0, 0, entity.thickness});
            maker.ToWorld(ocs());
            return true;
        case EntityKind::Polyline:
            if ((entity.flags & kPolyface) != 0) {
                IndexedFaces(entity, mesh, maker);
                return true;
            }
            if ((entity.flags & kPolygonMesh) != 0) {
                PolygonMesh(entity, maker);
                return true;
            }
            if (!thick) return false;
            if ((entity.flags & kPolyline3d) != 0) {
                maker.Extrude(PolylinePath(entity, false), (entity.flags & kPolylineClosed) != 0,
                              entity.thickness * Normalized(entity.extrusion));
                return true;
            }
            maker.Extrude(PolylinePath(entity, true), (entity.flags & kPolylineClosed) != 0,
                          {0, 0, entity.thickness});
            maker.ToWorld(ocs());
            return true;
        case EntityKind::Mesh: MeshFaces(entity, maker); return true;
        case EntityKind::Insert: return false;
    }
    return false;
}

scene::Mesh SubMesh(const scene::Mesh& mesh, const std::vector<std::uint32_t>& faces) {
    std::vector<std::size_t> firstIndex(mesh.faceSizes.size());
    std::size_t at = 0;
    for (std::size_t f = 0; f < mesh.faceSizes.size(); ++f) {
        firstIndex[f] = at;
        at += mesh.faceSizes[f];
    }
    scene::Mesh part;
    std::unordered_map<std::uint32_t, std::uint32_t> renumbered;
    for (const std::uint32_t face : faces) {
        const std::uint32_t size = mesh.faceSizes[face];
        for (std::uint32_t k = 0; k < size; ++k) {
            const std::uint32_t old = mesh.faceIndices[firstIndex[face] + k];
            const auto inserted = renumbered.emplace(old, static_cast<std::uint32_t>(renumbered.size()));
            if (inserted.second) {
                const double* const position = mesh.positions.data() + std::size_t{old} * 3;
                part.positions.insert(part.positions.end(), position, position + 3);
            }
            part.faceIndices.push_back(inserted.first->second);
        }
        part.faceSizes.push_back(size);
    }
    return part;
}

}  // namespace dxf
