/*
 * Builds a transform, mesh, drawing origin, material or unit from a stream of JSON events, without
 * a tree of the document. Begin picks the target and opens the first frame; Key and Value then act
 * on the innermost frame, Value opens another for a nested array, and EndArray and EndObject check
 * and close it. A frame's level says what a value means, its count gives the position, and its
 * seen bits catch repeated keys. A refused event leaves its place and text in errorPlace_ and
 * errorText_, and the read has to start again with Begin.
 */
#include "scenejson/DetailReader.h"

#include <string_view>
#include <utility>

#include "scene/LookRules.h"
#include "scenejson/FileNames.h"

namespace scenejson {
namespace {

const char* const kExpectTransform = "expected an array of 16 numbers";
const char* const kExpectColour = "expected \"#RRGGBB\"";
const char* const kExpectFraction = scene::look_rules::kExpectFraction;
const char* const kExpectIndex = "expected a vertex index";
// Indices are stored as std::uint32_t, and this is the largest one that fits.
constexpr std::uint64_t kLargestIndex = 0xFFFFFFFFu;

// Keys of each object, by code (1 and up).
const char* const kMeshKeys[] = {"", "positions", "faces"};
// The empty first entry keeps code 0 free to mean an unknown key. Codes are positions in the
// array, so a change of order also changes the cases in DrawingValue.
const char* const kDrawingKeys[] = {"", "aci", "layer", "handle", "trueColor"};
// As scene::look_rules::kKeys has them.
enum MaterialKey { kName = 1, kColor, kMetallic, kRoughness, kOpacity, kTexture, kSize, kEmissive, kDoubleSided };

// kKeys has no empty first entry, so a code is the index plus one. MaterialKey has to keep the
// order of kKeys, or values would land in the wrong fields.
int MaterialKeyCode(std::string_view key) {
    for (std::size_t i = 0; i < std::size(scene::look_rules::kKeys); ++i) {
        if (key == scene::look_rules::kKeys[i]) return static_cast<int>(i + 1);
    }
    return 0;
}
const char* const kUnitsKeys[] = {"", "units"};

// Starts at 1, so an empty key in the file does not match the filler and comes back as 0, unknown.
template <std::size_t N>
int CodeOf(const char* const (&names)[N], std::string_view key) {
    for (std::size_t code = 1; code < N; ++code) {
        if (key == names[code]) return static_cast<int>(code);
    }
    return 0;
}

bool ReadColour(const JsonEvent& value, PackedColor& colour) {
    WireForm form = WireForm::HexUpper;
    return value.kind == JsonEvent::String && ReadWireText(*value.string, colour, form);
}

bool ReadFraction(const JsonEvent& value, double& fraction) {
    if (!value.IsNumber() || value.overflowed) return false;
    // Written before the range is tested, so after a false the output may hold a number outside 0
    // to 1; callers use it only after a true.
    fraction = value.Number();
    return fraction >= 0.0 && fraction <= 1.0;
}

}  // namespace

// Returns false so that a caller can report and stop in one statement. The place is relative to
// the value being read, such as ".faces[2]", and empty for that value itself.
bool DetailReader::Fail(std::string place, std::string text) {
    errorPlace_ = std::move(place);
    errorText_ = std::move(text);
    return false;
}

// Frame 0 is the mesh and frame 1 its list of faces, whether or not a face is open above it. Value
// has already counted the current face, hence the minus one: the third face gives ".faces[2]".
std::string DetailReader::FacePlace() const {
    return ".faces[" + std::to_string(frames_[1].count - 1) + "]";
}

// push_back may move the frames, which leaves any Frame& a caller holds dangling. Callers
// therefore return at once with Open's result.
bool DetailReader::Open(Level level) {
    frames_.push_back(Frame{level});
    return true;
}

// detail is kept and written to by later events, so it has to outlive the read. Material and Units
// do not use it; the other targets need one.
bool DetailReader::Begin(Target target, scene::NodeDetail* detail, const JsonEvent& first) {
    target_ = target;
    detail_ = detail;
    // A read that failed leaves its frames behind; they must not be taken for part of this one.
    frames_.clear();
    switch (target) {
        case Target::Transform:
            if (first.kind != JsonEvent::StartArray) return Fail("", kExpectTransform);
            // Made before its numbers arrive, so after a failure the detail may hold a partly
            // filled transform. The same goes for a drawing's origin, but not for a mesh.
            detail->transform.emplace();
            return Open(Level::Transform);
        case Target::Mesh:
            if (first.kind != JsonEvent::StartObject) {
                return Fail("", "expected an object with \"positions\" and \"faces\"");
            }
            mesh_.Clear();
            return Open(Level::Mesh);
        case Target::Drawing:
            if (first.kind != JsonEvent::StartObject) {
                return Fail("", "expected an object with \"aci\", \"layer\" and \"handle\"");
            }
            detail->origin.emplace();
            return Open(Level::Drawing);
        case Target::Material:
            // The name and look are members that outlast one material, so without this reset a
            // field the next one leaves out would keep the last one's value.
            name_.clear();
            look_ = scene::MaterialLook{};
            return Open(Level::Material);
        case Target::Units:
            if (first.kind != JsonEvent::StartObject) return Fail("", "expected an object with \"units\"");
            units_.reset();
            return Open(Level::Units);
    }
    return false;
}

bool DetailReader::Key(const std::string& key) {
    Frame& frame = frames_.back();
    int code = 0;
    if (frame.level == Level::Mesh) code = CodeOf(kMeshKeys, key);
    if (frame.level == Level::Drawing) code = CodeOf(kDrawingKeys, key);
    if (frame.level == Level::Material) code = MaterialKeyCode(key);
    if (frame.level == Level::Units) code = CodeOf(kUnitsKeys, key);
    if (code == 0) return Fail("", "unknown key \"" + key + "\"");
    // Each code has its own bit: code 3 is tested as 1u << 3, which is 8.
    if (frame.seen & (1u << code)) return Fail("", "duplicate key \"" + key + "\"");
    frame.seen |= 1u << code;
    // Remembered for the value that follows, which comes without its key.
    frame.key = code;
    return true;
}

bool DetailReader::Value(const JsonEvent& value) {
    Frame& frame = frames_.back();
    // Counted before the value is judged, so the helpers called below find their position at count
    // - 1.
    const std::size_t position = frame.count++;
    switch (frame.level) {
        case Level::Transform:
            // A 17th number would be written past the matrix's end. Too few numbers show only at
            // the end, in EndArray.
            if (position == 16) return Fail("", kExpectTransform);
            if (!value.IsNumber() || value.overflowed) {
                return Fail("[" + std::to_string(position) + "]", "expected a number");
            }
            detail_->transform->m[position] = value.Number();
            return true;
        case Level::Mesh: return MeshValue(frame, value);
        case Level::Positions:
            if (!value.IsNumber() || value.overflowed) {
                return Fail(".positions[" + std::to_string(position) + "]", "expected a number");
            }
            mesh_.positions.push_back(value.Number());
            return true;
        case Level::Faces:
            if (value.kind != JsonEvent::StartArray) return Fail(FacePlace(), "expected an array of vertex indices");
            return Open(Level::Face);
        case Level::Face: return FaceIndex(frame, value);
        case Level::Drawing: return DrawingValue(frame, value);
        case Level::Material: return MaterialValue(frame, value);
        case Level::TileSize: return TileSide(frame, value);
        case Level::Units: return UnitsValue(value);
    }
    return false;
}

// Key lets only codes 1 and 2 through for a mesh, so whatever is not "positions" is "faces".
bool DetailReader::MeshValue(Frame& frame, const JsonEvent& value) {
    if (frame.key == 1) {
        if (value.kind != JsonEvent::StartArray) return Fail(".positions", "expected an array of numbers");
        return Open(Level::Positions);
    }
    if (value.kind != JsonEvent::StartArray) return Fail(".faces", "expected an array of faces");
    return Open(Level::Faces);
}

bool DetailReader::FaceIndex(Frame& frame, const JsonEvent& value) {
    // Only the kind and the width are tested here. Whether the vertex exists cannot be known yet,
    // as the positions may still be to come.
    if (value.kind != JsonEvent::Unsigned || value.unsignedInteger > kLargestIndex) {
        return Fail(FacePlace() + "[" + std::to_string(frame.count - 1) + "]", kExpectIndex);
    }
    mesh_.faceIndices.push_back(static_cast<std::uint32_t>(value.unsignedInteger));
    return true;
}

bool DetailReader::DrawingValue(Frame& frame, const JsonEvent& value) {
    scene::DrawingOrigin& origin = *detail_->origin;
    const std::string place = std::string(".") + kDrawingKeys[frame.key];
    switch (frame.key) {
        case 1:
            // The range is tested before the cast to eight bits, which would turn 256 into 0.
            if (value.kind != JsonEvent::Unsigned || value.unsignedInteger < 1 || value.unsignedInteger > 255) {
                return Fail(place, "expected an ACI number from 1 to 255");
            }
            origin.aci = static_cast<std::uint8_t>(value.unsignedInteger);
            return true;
        case 2:
        case 3:
            if (value.kind != JsonEvent::String) return Fail(place, "expected a string");
            if (frame.key == 2) {
                origin.SetLayer(scene_.Names().Keep(*value.string));
            } else {
                origin.SetHandle(scene::DrawingHandle::Of(*value.string, scene_.Names()));
            }
            return true;
        default: {
            PackedColor colour = 0;
            if (!ReadColour(value, colour)) return Fail(place, kExpectColour);
            origin.trueColor = colour;
            return true;
        }
    }
}

bool DetailReader::MaterialValue(Frame& frame, const JsonEvent& value) {
    // Codes start at 1 and kKeys at index 0, hence the minus one.
    const std::string place = std::string(".") + scene::look_rules::kKeys[frame.key - 1];
    switch (frame.key) {
        case kName:
            if (value.kind != JsonEvent::String) return Fail(place, "expected a name");
            // The text may be moved out of the event, so the caller must not count on it
            // afterwards.
            name_ = std::move(*value.string);
            return true;
        case kColor:
        case kEmissive: {
            PackedColor colour = 0;
            if (!ReadColour(value, colour)) return Fail(place, kExpectColour);
            (frame.key == kColor ? look_.color : look_.emissive) = colour;
            return true;
        }
        case kTexture:
            if (value.kind != JsonEvent::String || value.string->empty())
                return Fail(place, scene::look_rules::kExpectTexture);
            // Resolved against the scene file's folder by the scene reader.
            look_.texture = scene::MaterialTexture{std::move(*value.string), {}};
            return true;
        case kSize:
            if (value.kind != JsonEvent::StartArray) return Fail(place, scene::look_rules::kExpectSize);
            // Made now so that TileSide can store each side by its position; EndArray refuses a
            // size that stays incomplete.
            look_.size.emplace();
            return Open(Level::TileSize);
        case kDoubleSided:
            if (value.kind != JsonEvent::Boolean) return Fail(place, scene::look_rules::kExpectBoolean);
            look_.doubleSided = value.boolean;
            return true;
        // Metallic, roughness and opacity are left for this case. A new key without a case of its
        // own would end up in opacity.
        default: {
            double fraction = 0;
            if (!ReadFraction(value, fraction)) return Fail(place, kExpectFraction);
            (frame.key == kMetallic ? look_.metallic : frame.key == kRoughness ? look_.roughness : look_.opacity) =
                fraction;
            return true;
        }
    }
}

bool DetailReader::TileSide(Frame& frame, const JsonEvent& value) {
    const std::size_t position = frame.count - 1;
    // The position is tested first and ends the check, so the third number of [1, 2, 3] is refused
    // and not stored outside the array.
    if (position >= 2 || !value.IsNumber() || value.overflowed || !scene::look_rules::IsTileSide(value.Number()))
        return Fail(".size", scene::look_rules::kExpectSize);
    (*look_.size)[position] = value.Number();
    return true;
}

bool DetailReader::UnitsValue(const JsonEvent& value) {
    if (value.kind == JsonEvent::String) units_ = scene::UnitNamed(*value.string);
    // Begin emptied units_ and Key refuses a second "units", so an empty one here means that this
    // value was no string or named no known unit.
    if (!units_) return Fail(".units", "expected a unit: " + scene::UnitSymbols());
    return true;
}

bool DetailReader::EndArray() {
    const Frame frame = frames_.back();
    switch (frame.level) {
        case Level::Transform:
            if (frame.count != 16) return Fail("", kExpectTransform);
            break;
        case Level::Face:
            // Indices of all faces share one list, and the sizes tell where each face ends:
            // [0,1,2] and [0,2,3,4] give the indices 0,1,2,0,2,3,4 and the sizes 3, 4.
            mesh_.faceSizes.push_back(static_cast<std::uint32_t>(frame.count));
            break;
        case Level::TileSize:
            if (frame.count != 2) return Fail(".size", scene::look_rules::kExpectSize);
            break;
        default: break;
    }
    frames_.pop_back();
    return true;
}

bool DetailReader::EndObject() {
    const Frame frame = frames_.back();
    if (frame.level == Level::Mesh && !EndMesh()) return false;
    // Bit 1 is "aci", the one key a drawing's origin must have; layer, handle and trueColor may be
    // left out.
    if (frame.level == Level::Drawing && !(frame.seen & (1u << 1))) return Fail("", "missing \"aci\"");
    if (frame.level == Level::Material && !(frame.seen & (1u << kName))) return Fail("", "missing \"name\"");
    frames_.pop_back();
    return true;
}

// Positions may come after the faces, so the mesh is checked once both are read.
bool DetailReader::EndMesh() {
    std::string place, text;
    // The detail gets its mesh only once this check has passed, so a faulty one is neither added
    // to the scene nor attached.
    if (scene::FindMeshProblem(mesh_, place, text)) return Fail(std::move(place), std::move(text));
    detail_->mesh = scene_.AddMesh(mesh_);
    return true;
}

}  // namespace scenejson
