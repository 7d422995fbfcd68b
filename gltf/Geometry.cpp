#include "gltf/Geometry.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace gltf {
namespace {

constexpr double kLargest = std::numeric_limits<float>::max();

bool FitsFloats(const Point& point) {
    return std::fabs(point[0]) <= kLargest && std::fabs(point[1]) <= kLargest && std::fabs(point[2]) <= kLargest;
}

Point PointOf(const Piece& piece, std::uint32_t index) {
    const double* p = &piece.mesh->positions[3 * static_cast<std::size_t>(index)];
    if (piece.place) return piece.place->Apply({p[0], p[1], p[2]});
    return {p[0], p[1], p[2]};
}


// The most slots a welding table takes (a power of two).
constexpr std::size_t kMostSlots = std::size_t{1} << 15;

// One vertex for every distinct position and normal among the recent ones: an
// open-addressed table of the vertices written since it last started over, each slot
// with a fingerprint of its vertex and its place in a window of those vertices. The
// table stays small enough for the caches and starts over when half full, so a mesh of
// more vertices than that may repeat a vertex it met long before: a vertex shared by
// faces far apart in the mesh, which are rare, costs its bytes twice rather than every
// vertex a miss in memory. The vertices go to the spool as they are made: only the
// window is read back.
template <std::size_t Width>
class Welder {
public:
    using Vertex = std::array<float, Width>;  // position, normal (, u, v)

    // slots, window: the table's memory, kept from one set to the next.
    Welder(Spool& vertices, std::size_t expected, std::vector<std::uint64_t>& slots, std::vector<float>& window)
        : vertices_(vertices), slots_(slots), window_(window) {
        std::size_t size = 16;
        while (size < 2 * expected && size < kMostSlots) size *= 2;
        slots_.assign(size, kEmpty);
        // Room for every vertex the table takes before it starts over.
        window_.resize(Width * (size / 2 + 1));
    }

    std::uint32_t IndexOf(const Vertex& vertex) {
        // Three independent products, so that they overlap rather than wait on each other.
        std::uint64_t words[3];
        std::memcpy(words, vertex.data(), sizeof words);
        std::uint64_t hash = words[0] * 0x9E3779B97F4A7C15u ^ words[1] * 0xBF58476D1CE4E5B9u ^
                             words[2] * 0x94D049BB133111EBu;
        hash ^= hash >> 29;
        const std::uint64_t fingerprint = hash >> 32;
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
            const std::uint64_t entry = slots_[slot];
            if (entry == kEmpty) return Insert(vertex, hash, slot, fingerprint);
            const auto place = static_cast<std::uint32_t>(entry);
            if ((entry >> 32) == fingerprint &&
                std::equal(vertex.begin(), vertex.end(), window_.begin() + static_cast<std::ptrdiff_t>(Width * place))) {
                return windowStart_ + place;
            }
        }
    }

    std::size_t Count() const { return count_; }

private:
    static constexpr std::uint64_t kEmpty = std::numeric_limits<std::uint64_t>::max();

    std::uint32_t Insert(const Vertex& vertex, std::uint64_t hash, std::size_t slot, std::uint64_t fingerprint) {
        if (2 * (held_ + 1) > slots_.size()) {
            std::fill(slots_.begin(), slots_.end(), kEmpty);
            held_ = 0;
            windowStart_ = static_cast<std::uint32_t>(count_);
            slot = hash & (slots_.size() - 1);
        }
        const auto place = static_cast<std::uint32_t>(held_++);
        std::memcpy(window_.data() + Width * std::size_t{place}, vertex.data(), sizeof(Vertex));
        vertices_.Append(vertex.data(), sizeof(Vertex));
        slots_[slot] = (fingerprint << 32) | place;
        return static_cast<std::uint32_t>(count_++);
    }

    Spool& vertices_;
    std::vector<std::uint64_t>& slots_;
    std::vector<float>& window_;
    std::size_t held_ = 0;  // vertices in the window
    std::uint32_t windowStart_ = 0;
    std::size_t count_ = 0;
};

using Vec = std::array<float, 3>;
using Uv = std::array<float, 2>;

// The triangles of every face, before their vertices are shared.
struct Triangles {
    std::vector<Vec> corners;          // three per triangle, as written
    std::vector<Uv> uvs;               // per corner
    std::vector<std::uint32_t> faceOf;  // per corner
    std::vector<Vec> normals;           // per face
};

// Hands each face that can be written to face(normal) and then its triangles' corners,
// as written, to corner(k, position, uv), k the corner's number in its face; uv is zero
// for a piece without a texture.
class TriangleTaker {
public:
    explicit TriangleTaker(const Shading& shading) : shading_(shading) {}

    template <typename Face, typename Corner>
    void Take(const Piece& piece, const Face& face, const Corner& corner) {
        const scene::Mesh& mesh = *piece.mesh;
        std::size_t next = 0;
        for (std::uint32_t size : mesh.faceSizes) {
            points_.clear();
            for (std::size_t i = next; i < next + size; ++i) points_.push_back(PointOf(piece, mesh.faceIndices[i]));
            if (!TakeFace()) {
                next += size;
                continue;
            }
            MapFace(piece, next, size);
            next += size;
            face(normal_);
            for (std::uint32_t k : triangles_) {
                const std::size_t at = 2 * std::size_t{k};
                corner(k, written_[k], Uv{uvs_[at], uvs_[at + 1]});
            }
        }
    }

private:
    // The face's corners where the drawing has them, in metres, give its coordinates.
    void MapFace(const Piece& piece, std::size_t first, std::size_t size) {
        uvs_.assign(2 * size, 0.0f);
        if (!piece.uv) return;
        const UvMapping& uv = *piece.uv;
        drawing_.clear();
        for (std::size_t i = first; i < first + size; ++i) {
            const double* p = &piece.mesh->positions[3 * static_cast<std::size_t>(piece.mesh->faceIndices[i])];
            Point point{p[0], p[1], p[2]};
            if (uv.drawing) point = uv.drawing->Apply(point);
            for (double& c : point) c *= uv.metresPerUnit;
            drawing_.push_back(point);
        }
        uvs_.clear();
        ProjectFace(drawing_, uv.tile, uvs_);
    }

    bool TakeFace() {
        if (points_.size() < 3) return false;
        Point normal{};
        if (!FaceNormal(points_, normal)) return false;
        written_.clear();
        for (const Point& p : points_) {
            Point relative{};
            for (std::size_t k = 0; k < 3; ++k) relative[k] = shading_.scale * (p[k] - shading_.origin[k]);
            // Points past the float range would make the file unreadable: the face is dropped.
            if (!FitsFloats(p) || !FitsFloats(relative)) return false;
            written_.push_back({static_cast<float>(relative[0]), static_cast<float>(relative[1]),
                                static_cast<float>(relative[2])});
        }
        triangles_.clear();
        Triangulate(points_, normal, scratch_, triangles_);
        normal_ = {static_cast<float>(normal[0]), static_cast<float>(normal[1]), static_cast<float>(normal[2])};
        return !triangles_.empty();
    }

    const Shading& shading_;
    std::vector<Point> points_;
    std::vector<Point> drawing_;
    std::vector<float> uvs_;
    std::vector<Vec> written_;
    std::vector<std::uint32_t> triangles_;
    Vec normal_{};
    TriangulationScratch scratch_;
};

// Triangles a polygon of n corners gives at most, three corners each; counted as far as
// the welding table's size depends on it, so that a large layer is not read once more.
std::size_t MostCorners(const PieceList& pieces) {
    std::size_t corners = 0;
    for (std::size_t i = 0; i < pieces.count && corners < kMostSlots; ++i) {
        for (std::uint32_t size : pieces.at(i).mesh->faceSizes) corners += size >= 3 ? 3 * (std::size_t{size} - 2) : 0;
    }
    return corners;
}

float Dot(const std::array<float, 3>& a, const std::array<float, 3>& b) {
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

// Per corner: the normals of the faces at its position that turn from its own face by
// less than the crease angle, added up. Faces are counted once at each position.
std::vector<Vec> SmoothNormals(const Triangles& triangles, double degrees) {
    const std::size_t n = triangles.corners.size();
    std::vector<std::array<float, 3>> normals(n);
    std::vector<std::uint32_t> order(n);
    for (std::uint32_t i = 0; i < n; ++i) order[i] = i;
    const auto& corners = triangles.corners;
    std::sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) { return corners[a] < corners[b]; });
    const auto limit = static_cast<float>(std::cos(degrees * std::acos(-1.0) / 180));
    std::vector<std::uint32_t> faces;
    for (std::size_t start = 0; start < n;) {
        std::size_t end = start;
        faces.clear();
        for (; end < n && corners[order[end]] == corners[order[start]]; ++end) faces.push_back(triangles.faceOf[order[end]]);
        std::sort(faces.begin(), faces.end());
        faces.erase(std::unique(faces.begin(), faces.end()), faces.end());
        for (std::size_t i = start; i < end; ++i) {
            const std::array<float, 3>& own = triangles.normals[triangles.faceOf[order[i]]];
            double sum[3] = {0, 0, 0};
            for (std::uint32_t face : faces) {
                const std::array<float, 3>& other = triangles.normals[face];
                if (Dot(own, other) < limit) continue;
                for (std::size_t k = 0; k < 3; ++k) sum[k] += other[k];
            }
            const double length = std::sqrt(sum[0] * sum[0] + sum[1] * sum[1] + sum[2] * sum[2]);
            // Faces turned against each other may cancel out: the face's own normal then.
            std::array<float, 3> normal = own;
            if (length > 1e-6) {
                for (std::size_t k = 0; k < 3; ++k) normal[k] = static_cast<float>(sum[k] / length);
            }
            normals[order[i]] = normal;
        }
        start = end;
    }
    return normals;
}

}  // namespace

void Box::Add(const Piece& piece) {
    const std::size_t count = piece.mesh->VertexCount();
    for (std::uint32_t i = 0; i < count; ++i) {
        const Point p = PointOf(piece, i);
        if (!FitsFloats(p)) continue;
        if (!any_) {
            low_ = high_ = p;
            any_ = true;
        }
        for (std::size_t k = 0; k < 3; ++k) {
            low_[k] = std::min(low_[k], p[k]);
            high_[k] = std::max(high_[k], p[k]);
        }
    }
}

Point Box::Centre() const {
    if (!any_) return {0, 0, 0};
    return {low_[0] / 2 + high_[0] / 2, low_[1] / 2 + high_[1] / 2, low_[2] / 2 + high_[2] / 2};
}

Point BoxCentre(const std::vector<Piece>& pieces) {
    Box box;
    for (const Piece& piece : pieces) box.Add(piece);
    return box.Centre();
}

namespace {

// The vertices of the pieces welded into vertices, Width floats each, their triangles'
// indices appended to indices; answers how many vertices were made.
template <std::size_t Width>
std::size_t AddVertices(const PieceList& pieces, const Shading& shading, Spool& vertices, Spool& indices,
                        std::vector<std::uint64_t>& slots, std::vector<float>& window, VertexSet& set) {
    Welder<Width> welder(vertices, MostCorners(pieces), slots, window);
    const auto weld = [&](const Vec& p, const Vec& normal, const Uv& uv) {
        typename Welder<Width>::Vertex vertex{};
        std::copy(p.begin(), p.end(), vertex.begin());
        std::copy(normal.begin(), normal.end(), vertex.begin() + 3);
        if constexpr (Width == 8) std::copy(uv.begin(), uv.end(), vertex.begin() + 6);
        for (std::size_t k = 0; k < 3; ++k) {
            set.min[k] = std::min(set.min[k], p[k]);
            set.max[k] = std::max(set.max[k], p[k]);
        }
        return welder.IndexOf(vertex);
    };
    std::size_t next = static_cast<std::size_t>(indices.Size() / sizeof(std::uint32_t));  // the next index's place
    const auto put = [&](std::uint32_t index) {
        indices.AppendValue(index);
        ++next;
    };
    TriangleTaker taker(shading);
    if (shading.smoothDegrees > 0) {
        // Smoothing looks at every face at a position before any vertex is made.
        Triangles triangles;
        std::vector<std::size_t> ends;
        for (std::size_t i = 0; i < pieces.count; ++i) {
            taker.Take(
                pieces.at(i), [&](const Vec& normal) { triangles.normals.push_back(normal); },
                [&](std::uint32_t, const Vec& p, const Uv& uv) {
                    triangles.corners.push_back(p);
                    triangles.uvs.push_back(uv);
                    triangles.faceOf.push_back(static_cast<std::uint32_t>(triangles.normals.size() - 1));
                });
            ends.push_back(triangles.corners.size());
        }
        const std::vector<Vec> normals = SmoothNormals(triangles, shading.smoothDegrees);
        std::size_t corner = 0;
        for (std::size_t end : ends) {
            const std::size_t first = next;
            for (; corner < end; ++corner) put(weld(triangles.corners[corner], normals[corner], triangles.uvs[corner]));
            set.pieces.push_back({first, next - first});
        }
    } else {
        // A face's corners have one normal: each is welded once, however many of the
        // face's triangles meet there.
        constexpr std::uint32_t kUnwelded = std::numeric_limits<std::uint32_t>::max();
        std::vector<std::uint32_t> welded(8, kUnwelded);
        for (std::size_t i = 0; i < pieces.count; ++i) {
            const std::size_t first = next;
            Vec normal{};
            taker.Take(
                pieces.at(i),
                [&](const Vec& n) {
                    normal = n;
                    welded.resize(8);  // a face of many corners leaves no long fill behind
                    std::fill(welded.begin(), welded.end(), kUnwelded);
                },
                [&](std::uint32_t k, const Vec& p, const Uv& uv) {
                    if (k >= welded.size()) welded.resize(k + 1, kUnwelded);
                    if (welded[k] == kUnwelded) welded[k] = weld(p, normal, uv);
                    put(welded[k]);
                });
            set.pieces.push_back({first, next - first});
        }
    }
    return welder.Count();
}

}  // namespace

VertexSet GeometryBuffer::Add(const PieceList& pieces, const Shading& shading) {
    VertexSet set;
    set.textured = pieces.textured;
    set.pieces.reserve(pieces.count);
    set.min.fill(std::numeric_limits<float>::infinity());
    set.max.fill(-std::numeric_limits<float>::infinity());
    if (set.textured) {
        set.firstVertex = static_cast<std::size_t>(textured_.Size() / kTexturedVertexBytes);
        set.vertexCount = AddVertices<8>(pieces, shading, textured_, indices_, slots_, window_, set);
    } else {
        set.firstVertex = static_cast<std::size_t>(vertices_.Size() / kVertexBytes);
        set.vertexCount = AddVertices<6>(pieces, shading, vertices_, indices_, slots_, window_, set);
    }
    return set;
}

IndexSpan GeometryBuffer::Gather(const VertexSet& set, const std::vector<std::uint32_t>& pieces) {
    IndexSpan span{pieces.empty() ? 0 : set.pieces[pieces.front()].first, 0};
    bool following = true;
    for (std::uint32_t piece : pieces) {
        following = following && set.pieces[piece].first == span.first + span.count;
        span.count += set.pieces[piece].count;
    }
    if (following || span.count == 0) return span;
    span.first = static_cast<std::size_t>(indices_.Size() / sizeof(std::uint32_t));
    for (std::uint32_t piece : pieces) {
        const IndexSpan& own = set.pieces[piece];
        // Read out first: the spool's memory may move as it grows.
        copied_.resize(own.count);
        indices_.ReadAt(std::uint64_t{own.first} * sizeof(std::uint32_t), copied_.data(),
                        own.count * sizeof(std::uint32_t));
        indices_.Append(copied_.data(), own.count * sizeof(std::uint32_t));
    }
    return span;
}

int GeometryBuffer::Failure() const {
    for (const Spool* spool : {&vertices_, &textured_, &indices_}) {
        if (spool->Failure()) return spool->Failure();
    }
    return 0;
}

}  // namespace gltf
