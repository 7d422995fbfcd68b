/*
 * Turns scene meshes into flat-shaded geometry, in which each kept face has its own vertices and a
 * single normal. Adding a mesh checks its faces, then decides face by face what is kept and stores
 * indices, normals, bounds and, if asked, texture coordinates, but not the positions. Writing the
 * vertices walks the same meshes again and works the positions out anew, guided by one kept flag
 * per face. Meshes must therefore stay alive and unchanged from being added until the vertices are
 * written, and both walks must go through the faces in the same order.
 */
#include "gltf/FlatMesh.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "gltf/Polygon.h"

namespace gltf {
namespace {

// Returns an empty text if the mesh is sound. Later steps read indices and positions without range
// checks and rely on this one. Face sizes of 3 and 4 with only 6 indices, for example, are refused
// because they add up to 7.
std::string CheckFaces(const scene::Mesh& mesh) {
    std::size_t total = 0;
    for (std::uint32_t size : mesh.faceSizes) total += size;
    if (total != mesh.faceIndices.size()) {
        return "the face sizes add up to " + std::to_string(total) + " vertex indices, the mesh has " +
               std::to_string(mesh.faceIndices.size());
    }
    const std::size_t vertices = mesh.VertexCount();
    for (std::uint32_t index : mesh.faceIndices) {
        if (index >= vertices) {
            return "face vertex index " + std::to_string(index) + " past the mesh's " +
                   std::to_string(vertices) + " vertices";
        }
    }
    return {};
}

// Used for the bounds as well as for the written vertices, so the two agree. Index 2 reads
// positions 6, 7 and 8.
Point CornerOf(const scene::Mesh& mesh, const scene::Transform* place, std::uint32_t index) {
    const double* p = &mesh.positions[3 * static_cast<std::size_t>(index)];
    // Two returns rather than a choice of values, which would copy the point through memory.
    if (place) return place->Apply({p[0], p[1], p[2]});
    return {p[0], p[1], p[2]};
}

// Tested as doubles, before the values are narrowed. A NaN fails each comparison and so is refused
// along with infinities.
bool FitsFloats(const Point& point) {
    constexpr double kLargest = std::numeric_limits<float>::max();
    return std::fabs(point[0]) <= kLargest && std::fabs(point[1]) <= kLargest &&
           std::fabs(point[2]) <= kLargest;
}

}  // namespace

// Decides for each face of one mesh whether it is written, with its normal and triangles.
class FaceTaker {
public:
    FaceTaker(const scene::Mesh& mesh, const scene::Transform* place, MeshBuffer& buffer, MeshArrays& arrays,
              const UvMapping* uvs)
        : mesh_(mesh), place_(place), buffer_(buffer), arrays_(arrays), uvs_(uvs) {
        arrays_.firstVertex = buffer.vertexCount_;
        arrays_.firstIndex = buffer.indices_.size();
        // Room for every face at once; a polygon of n corners gives n - 2 triangles.
        const std::size_t faces = mesh.faceSizes.size();
        const std::size_t corners = mesh.faceIndices.size();
        // The min keeps the unsigned subtraction from wrapping when faces have fewer than three
        // corners. A triangle and a quad have 7 corners, so 7 - 4 = 3 triangles, or 9 indices.
        // This only reserves room and sets no limit.
        Grow(buffer.indices_, 3 * (corners - std::min(corners, 2 * faces)));
        Grow(buffer.normals_, 3 * faces);
        Grow(buffer.kept_, faces);
        arrays_.hasUvs = uvs != nullptr;
        arrays_.firstUv = buffer.uvs_.size() / 2;
        // Reversed infinities let the first kept corner replace both bounds. A mesh with no kept
        // face leaves them infinite, with an index count of 0.
        low_.fill(std::numeric_limits<float>::infinity());
        high_.fill(-std::numeric_limits<float>::infinity());
    }

    void Take() {
        // The size of kept_ is read before this mesh's flags are added, so it is the place of its
        // first flag.
        buffer_.meshes_.push_back({&mesh_, place_, buffer_.kept_.size()});
        std::size_t next = 0;
        for (std::uint32_t size : mesh_.faceSizes) {
            // Dropped faces get a flag too, and next moves past their corners, so that flags and
            // faces stay in step.
            buffer_.kept_.push_back(size == 3 ? TakeTriangle(next) : TakePolygon(next, size));
            next += size;
        }
        arrays_.indexCount = buffer_.indices_.size() - arrays_.firstIndex;
        arrays_.min = low_;
        arrays_.max = high_;
        buffer_.vertexCount_ += arrays_.vertexCount;
    }

private:
    // Many meshes in a row still grow their arrays by a factor, not mesh by mesh.
    template <typename Vector>
    static void Grow(Vector& vector, std::size_t more) {
        // With 90 elements in a capacity of 100, a request for 20 more reserves 200 rather than
        // 110. Exact reservations would copy the whole array again for nearly every mesh.
        const std::size_t needed = vector.size() + more;
        if (needed > vector.capacity()) vector.reserve(std::max(needed, 2 * vector.capacity()));
    }

    // Most faces are triangles: they take a shorter way.
    bool TakeTriangle(std::size_t first) {
        const Point a = Corner(first), b = Corner(first + 1), c = Corner(first + 2);
        Point normal{};
        // All tests come before the first append, so a dropped face leaves nothing behind in the
        // arrays.
        if (!TriangleNormal(a, b, c, normal) || !FitsFloats(a) || !FitsFloats(b) || !FitsFloats(c)) return false;
        // Indices count from the mesh's own first vertex, not the buffer's. After a triangle and a
        // quad the base is 7, and the next triangle gets 7, 8 and 9.
        const auto base = static_cast<std::uint32_t>(arrays_.vertexCount);
        for (std::uint32_t k = 0; k < 3; ++k) buffer_.indices_.push_back(base + k);
        const Point* const corners[] = {&a, &b, &c};
        Keep(normal, corners, 3);
        MapFace(first, 3);
        return true;
    }

    bool TakePolygon(std::size_t first, std::uint32_t size) {
        if (size < 3) return false;
        corners_.clear();
        for (std::size_t i = first; i < first + size; ++i) corners_.push_back(Corner(i));
        Point normal{};
        if (!FaceNormal(corners_, normal)) return false;
        // Points past the float range would make the file unreadable: the face is dropped.
        for (const Point& corner : corners_) {
            if (!FitsFloats(corner)) return false;
        }
        std::vector<std::uint32_t>& indices = buffer_.indices_;
        const std::size_t start = indices.size();
        Triangulate(corners_, normal, scratch_, indices);
        // Triangulate appends to the shared indices, so an unchanged length means it found no
        // triangle and there is nothing to undo.
        if (indices.size() == start) return false;
        const auto base = static_cast<std::uint32_t>(arrays_.vertexCount);
        // The new indices number the face's corners from 0 and are moved up to its place in the
        // mesh: with base 3, 0 1 2 becomes 3 4 5.
        for (std::size_t i = start; i < indices.size(); ++i) indices[i] += base;
        pointers_.clear();
        // Taken only once corners_ is complete, as its growth could move the points.
        for (const Point& corner : corners_) pointers_.push_back(&corner);
        Keep(normal, pointers_.data(), pointers_.size());
        MapFace(first, size);
        return true;
    }

    // The texture coordinates of a kept face, from its corners where the drawing has them.
    void MapFace(std::size_t first, std::uint32_t size) {
        // Called only for kept faces, so that the coordinates stay in step with the vertices. It
        // starts from the mesh's own positions, without the place, and scales before projecting:
        // with 0.001 metres per unit, 2500 becomes 2.5.
        if (!uvs_) return;
        drawing_.clear();
        for (std::size_t i = first; i < first + size; ++i) {
            const double* p = &mesh_.positions[3 * static_cast<std::size_t>(mesh_.faceIndices[i])];
            Point point = uvs_->toDrawing.Apply({p[0], p[1], p[2]});
            for (double& coordinate : point) coordinate *= uvs_->metresPerUnit;
            drawing_.push_back(point);
        }
        ProjectFace(drawing_, uvs_->tile, buffer_.uvs_);
    }

    Point Corner(std::size_t i) const { return CornerOf(mesh_, place_, mesh_.faceIndices[i]); }

    void Keep(const Point& normal, const Point* const* corners, std::size_t count) {
        for (std::size_t k = 0; k < 3; ++k) buffer_.normals_.push_back(static_cast<float>(normal[k]));
        for (std::size_t i = 0; i < count; ++i) {
            for (std::size_t k = 0; k < 3; ++k) {
                // The bounds are taken from the narrowed floats, as those are what the file holds;
                // bounds from the doubles could differ from them by rounding.
                const auto value = static_cast<float>((*corners[i])[k]);
                low_[k] = std::min(low_[k], value);
                high_[k] = std::max(high_[k], value);
            }
        }
        // Must follow the reading of base in the callers, which is the count before this face.
        arrays_.vertexCount += count;
    }

    const scene::Mesh& mesh_;
    const scene::Transform* place_;
    MeshBuffer& buffer_;
    MeshArrays& arrays_;
    std::array<float, 3> low_{}, high_{};
    std::vector<Point> corners_;
    std::vector<const Point*> pointers_;
    TriangulationScratch scratch_;
    const UvMapping* uvs_;
    std::vector<Point> drawing_;
};

std::string MeshBuffer::Add(const scene::Mesh& mesh, const std::optional<scene::Transform>& place,
                            MeshArrays& arrays, const std::optional<UvMapping>& uvs) {
    // Cleared first, so a refused mesh leaves the caller with default values and the buffer
    // untouched.
    arrays = MeshArrays{};
    std::string error = CheckFaces(mesh);
    if (!error.empty()) return error;
    // The address is kept until the vertices are written, so places_ has to be a container that
    // does not move its elements when it grows.
    const scene::Transform* kept = place ? &places_.emplace_back(*place) : nullptr;
    FaceTaker(mesh, kept, *this, arrays, uvs ? &*uvs : nullptr).Take();
    return {};
}

bool MeshBuffer::WriteVertices(const std::function<bool(const void* data, std::size_t size)>& write) const {
    constexpr std::size_t kBlockVertices = 1 << 14;
    std::vector<float> block(6 * kBlockVertices);
    std::size_t filled = 0;
    const auto flush = [&] {
        // An empty block counts as written without a call, so write never gets a size of zero.
        const bool taken = filled == 0 || write(block.data(), filled * kVertexBytes);
        filled = 0;
        return taken;
    };
    const float* normal = normals_.data();
    for (const Placed& placed : meshes_) {
        const scene::Mesh& mesh = *placed.mesh;
        std::size_t next = 0;
        std::size_t face = placed.firstFace;
        for (std::uint32_t size : mesh.faceSizes) {
            if (kept_[face++]) {
                for (std::size_t i = next; i < next + size; ++i) {
                    // A full block goes out only when another vertex needs room, which leaves the
                    // last one, full or not, to the final flush. A false from write ends the walk.
                    if (filled == kBlockVertices && !flush()) return false;
                    const Point p = CornerOf(mesh, placed.place, mesh.faceIndices[i]);
                    float* vertex = &block[6 * filled++];
                    for (std::size_t k = 0; k < 3; ++k) {
                        vertex[k] = static_cast<float>(p[k]);
                        vertex[3 + k] = normal[k];
                    }
                }
                // Moves on for kept faces alone, since dropped ones stored no normal; next, below,
                // moves on for both.
                normal += 3;
            }
            next += size;
        }
    }
    return flush();
}

}  // namespace gltf
