#pragma once
// Reads the values of a scene file that describe a scene for viewers outside the host: a
// node's transform, mesh and drawing origin, and a material given as an object with its
// look. The scene reader hands it the events of one such value; it says when the value
// is whole, or what is wrong and where below the value.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "scene/LengthUnit.h"
#include "scene/Material.h"
#include "scene/NodeDetail.h"
#include "scene/Scene.h"
#include "scenejson/JsonEvent.h"

namespace scenejson {

class DetailReader {
public:
    // Drawing: a node's origin; Units: what the scene's "drawing" says of the whole.
    enum class Target { Transform, Mesh, Drawing, Material, Units };

    // Meshes and names are kept in scene, the scene whose nodes' details it reads.
    explicit DetailReader(scene::Scene& scene) : scene_(scene) {}

    bool Active() const { return !frames_.empty(); }
    Target Reading() const { return target_; }

    // first is the value's first event; detail receives a node's value (none for a
    // material). False when the value cannot be one.
    bool Begin(Target target, scene::NodeDetail* detail, const JsonEvent& first);
    bool Value(const JsonEvent& value);
    bool Key(const std::string& key);
    bool EndObject();
    bool EndArray();

    // A material, once its object is whole.
    std::string& MaterialName() { return name_; }
    const scene::MaterialLook& Look() const { return look_; }
    // The scene's unit, once its object is whole; none when it gave none.
    const std::optional<scene::LengthUnit>& Units() const { return units_; }

    // After a failure: the place below the value ("[5]", ".faces[3][1]"; empty for the
    // value itself) and what is wrong there.
    const std::string& ErrorPlace() const { return errorPlace_; }
    const std::string& ErrorText() const { return errorText_; }

private:
    enum class Level { Transform, Mesh, Positions, Faces, Face, Drawing, Material, TileSize, Units };
    struct Frame {
        Level level;
        // Elements seen so far in an array.
        std::size_t count = 0;
        // Keys seen so far in an object, one bit each, and the one whose value comes next.
        unsigned seen = 0;
        int key = 0;
    };

    bool Open(Level level);
    bool MeshValue(Frame& frame, const JsonEvent& value);
    bool FaceIndex(Frame& frame, const JsonEvent& value);
    bool DrawingValue(Frame& frame, const JsonEvent& value);
    bool MaterialValue(Frame& frame, const JsonEvent& value);
    bool TileSide(Frame& frame, const JsonEvent& value);
    bool UnitsValue(const JsonEvent& value);
    bool EndMesh();
    bool Fail(std::string place, std::string text);
    std::string FacePlace() const;

    scene::Scene& scene_;
    Target target_ = Target::Transform;
    std::vector<Frame> frames_;
    scene::NodeDetail* detail_ = nullptr;
    // The mesh being read, stored in the scene once it is whole; its room serves the next.
    scene::MeshData mesh_;
    std::string name_;
    scene::MaterialLook look_;
    std::optional<scene::LengthUnit> units_;
    std::string errorPlace_;
    std::string errorText_;
};

}  // namespace scenejson
