#pragma once
// Reads one entity from its groups: the ones that become geometry into an Entity, the
// others only counted. A POLYLINE takes its VERTEX entities and SEQEND with it, an
// INSERT its attributes.
#include <array>
#include <cstdint>

#include "dxf/Drawing.h"
#include "dxf/Entity.h"
#include "dxf/GroupReader.h"
#include "dxf/Skipped.h"

namespace dxf {

class EntityParser {
public:
    EntityParser(GroupReader& reader, Drawing& drawing) : reader_(reader), drawing_(drawing) {}

    enum class Outcome { Geometry, Skipped, Failed };

    // reader.Current() is the entity's (0, type) group. Afterwards it is the group 0 that
    // follows the entity, unless the reader has ended. Skipped entities are added to
    // skipped, and so are the attributes of an insert; so are invisible ones.
    Outcome Parse(Entity& entity, SkippedCounts& skipped);
    // Set when Parse failed on the entity's content; errors of the stream are the reader's.
    const files::FileError& Error() const { return error_; }

private:
    struct PolylineVertex {
        Vec3 point;
        double bulge = 0;
        double startWidth = kNoWidth;
        double endWidth = kNoWidth;
        int flags = 0;
        int colour = kColourOfEntity;
        std::array<int, 4> indices{};
        Place place;
    };
    enum class MeshPhase { Start, Vertices, Faces, Rest };
    // A width no group gave: the polyline's own then holds.
    static constexpr double kNoWidth = -1;

    bool ReadGroups(Entity& entity);
    void LwPolyline(const Group& group, Entity& entity);
    bool FinishEntity(Entity& entity);
    bool Common(const Group& group, Entity& entity);
    bool Specific(const Group& group, Entity& entity);
    void Insert(const Group& group, Entity& entity);
    bool Mesh(const Group& group, Entity& entity);
    bool MeshFaceItem(const Group& group, Entity& entity);
    bool ReadPolylineVertices(Entity& entity);
    bool AddVertex(Entity& entity, const PolylineVertex& vertex);
    bool CheckPolygonMesh(Entity& entity);
    bool ReadAttributes(SkippedCounts& skipped);
    // Past the groups of the current entity, to the next group 0.
    bool SkipGroups();
    bool Fail(Place place, std::string message);

    GroupReader& reader_;
    Drawing& drawing_;
    files::FileError error_;
    // The state of the entity being read.
    bool paperSpace_ = false;
    bool invisible_ = false;
    bool inAppData_ = false;
    bool fourthCorner_ = false;
    bool attributesFollow_ = false;
    bool inSubDMesh_ = false;
    MeshPhase meshPhase_ = MeshPhase::Start;
    std::int64_t meshVertexCount_ = 0;
    std::int64_t meshItemsLeft_ = 0;
    std::int64_t meshFaceLeft_ = 0;
    int densityM_ = 0;
    int densityN_ = 0;
    // LWPOLYLINE: the constant width; POLYLINE: the default widths of its vertices.
    double startWidth_ = 0;
    double endWidth_ = 0;
};

}  // namespace dxf
