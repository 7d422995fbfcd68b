// Reads a scene file as a stream of JSON events, building the scene as it goes: the
// document never exists as a tree, so neither its depth nor its size costs more than
// the scene itself. Values of unknown keys are kept as the bytes the file has.
#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "host/CFile.h"
#include "scenejson/ExtraMembers.h"
#include "scene/Placements.h"
#include "scene/ScenePlace.h"
#include "scenejson/DetailReader.h"
#include "scenejson/FileNames.h"
#include "scenejson/JsonEvent.h"
#include "scenejson/JsonInput.h"
#include "scenejson/JsonSyntax.h"
#include "scenejson/SceneBytes.h"
#include "scenejson/SceneFile.h"
#include "scenejson/SceneRecord.h"

namespace scenejson {
namespace {

using Json = nlohmann::ordered_json;

const char* const kExpectDocument = "expected an object with \"materials\" and \"root\"";
const char* const kExpectNode = "expected a node object";
const char* const kExpectWire = "expected \"#RRGGBB\" or [r, g, b]";
const char* const kExpectPlace = "expected the place of a node, as \"root.children[0].children[2]\"";
const char* const kExpectObject =
    "expected \"geometry\", \"camera\", \"light\", \"shape\", \"helper\", a superclass number or null";

constexpr SClass_ID kLargestSuperClass = 0xFFFFFFFFu;

using Value = JsonEvent;

// Follows the value of an unknown key through the events until it is whole, then takes
// its bytes from the text.
class ValueCapture {
public:
    // input must outlive the capture, which reads the library's progress from it.
    explicit ValueCapture(const JsonInput& input) : input_(input) {}

    // A set slot is the one sign of a capture under way; Finish clears it.
    bool Active() const { return slot_ != nullptr; }
    // The value starts after the key that ends where the library now is.
    void Begin(std::string* slot) {
        // The slot lies in an element of a vector, so nothing may be added to that vector until
        // the capture ends; SceneReader::key passes over keys until then.
        slot_ = slot;
        start_ = input_.Position();
        const std::string_view text = input_.Text();
        while (start_ < text.size() && (IsJsonSpace(text[start_]) || text[start_] == ':')) ++start_;
    }

    // A scalar ends the capture only when it is the value itself, not when it lies inside a
    // container. For [1,[2]] the depth goes 1, 2, 1, 0, and the bytes are taken at the last
    // bracket.
    void Take(const Value& value) {
        if (value.kind == Value::StartObject || value.kind == Value::StartArray) {
            ++depth_;
        } else if (depth_ == 0) {
            // The library has read one character past a number; its bytes say where it ends.
            const bool number = value.kind == Value::Integer || value.kind == Value::Unsigned ||
                                value.kind == Value::Float;
            // In {"x":12} the value starts at 5 and the library stands at 8, but the number ends
            // at 7.
            Finish(number ? ScanJsonNumber(input_.Text(), start_) : input_.Position());
        }
    }

    // The depth is at least 1 here, as a scalar's capture is over before any container can close.
    void End() {
        if (--depth_ == 0) Finish(input_.Position());
    }

private:
    // The bytes are copied as the text has them, so spacing, repeated keys and a number the
    // library was shown as a zero all survive.
    void Finish(std::size_t end) {
        slot_->assign(input_.Text().substr(start_, end - start_));
        slot_ = nullptr;
    }

    const JsonInput& input_;
    std::string* slot_ = nullptr;
    std::size_t start_ = 0;
    int depth_ = 0;
};

// A node material met before the array of materials ended; Finish looks the name up.
struct PendingMaterial {
    scene::Node* node;
    std::string name;
};

// A placement names a node by its place, which may come later in the file.
struct PendingPlacement {
    scene::Node* node;
    std::string place;
    // Where the key stands, worked out while the frames still show it, for the error Finish may
    // give.
    std::string keyPlace;
};

// The handler the library calls for its events. An event goes to the first that wants it: the
// capture of an unknown value, then a detail being read by DetailReader, and else the innermost
// frame, whose kind picks the method. key() notes the key in the frame, and the next value is read
// by it. A handler that returns false stops the library, which is why problems are reported by
// returning Fail. Finish must follow a successful parse, since materials and placements may still
// wait for their targets.
class SceneReader {
public:
    using number_integer_t = Json::number_integer_t;
    using number_unsigned_t = Json::number_unsigned_t;
    using number_float_t = Json::number_float_t;
    using string_t = Json::string_t;
    using binary_t = Json::binary_t;

    // All three are held by reference and must outlive the reader; scene and form are filled as
    // events come, so after a failure they hold part of the file.
    SceneReader(const JsonInput& input, scene::Scene& scene, SceneForm& form)
        : input_(input), text_(input.Text()), scene_(scene), form_(form), capture_(input), detail_(scene) {}

    // The first problem, without the file; none while there is none.
    const files::FileError& Error() const { return error_; }
    // Binds node materials by name once the library is complete.
    bool Finish();

    bool null() { return OnValue(Value{}); }
    bool boolean(bool b) {
        Value v;
        v.kind = Value::Boolean;
        v.boolean = b;
        return OnValue(v);
    }
    bool number_integer(number_integer_t i) {
        Value v;
        v.kind = Value::Integer;
        v.integer = i;
        return OnNumber(v);
    }
    bool number_unsigned(number_unsigned_t u) {
        Value v;
        v.kind = Value::Unsigned;
        v.unsignedInteger = u;
        return OnNumber(v);
    }
    bool number_float(number_float_t f, const string_t&) {
        Value v;
        v.kind = Value::Float;
        v.floating = f;
        return OnNumber(v);
    }
    bool string(string_t& s) {
        Value v;
        v.kind = Value::String;
        v.string = &s;
        return OnValue(v);
    }
    // JSON text gives no such event, but the library's handler interface requires the method.
    bool binary(binary_t&) { return Fail(files::FileErrorKind::Syntax, "", "binary values are not JSON text"); }
    bool start_object(std::size_t) {
        Value v;
        v.kind = Value::StartObject;
        return OnValue(v);
    }
    bool start_array(std::size_t) {
        Value v;
        v.kind = Value::StartArray;
        return OnValue(v);
    }
    bool key(string_t& key);
    bool end_object();
    bool end_array();
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& ex);

private:
    // The containers this class reads itself. Those inside a captured value or a detail get no
    // frame, as ValueCapture and DetailReader follow their ends.
    enum class FrameKind { Document, Node, Children, Materials, Wire };

    // One open container. node is the node itself in a Node frame, the owner in Children and Wire
    // frames, and null in the others.
    struct Frame {
        FrameKind kind;
        scene::Node* node = nullptr;
        // Elements seen so far in an array.
        std::size_t count = 0;
        // Known keys seen so far, one bit each.
        unsigned seen = 0;
        // The known key whose value comes next.
        int key = 0;
        // Held here until the array closes, so the node's wire changes only when exactly three
        // channels have come.
        std::uint8_t wire[3] = {0, 0, 0};
    };

    bool OnValue(const Value& value);
    // The library has just passed the number, and any zeroed one among it.
    bool OnNumber(Value& value) {
        // Captured numbers pass here too, so the two counts stay in step. For 1e400 the count of
        // passed zeros has just risen by one, which marks this number and not the next.
        value.overflowed = input_.ZeroedPassed() != zeroedSeen_;
        zeroedSeen_ = input_.ZeroedPassed();
        return OnValue(value);
    }
    bool BeginDetail(DetailReader::Target target, Frame& frame, const Value& value);
    // After an event of the detail reader: its failure with the place, or its value taken.
    bool AfterDetail(bool accepted);
    bool OnDocumentValue(Frame& frame, const Value& value);
    bool OnNodeValue(Frame& frame, const Value& value);
    bool OnChildValue(Frame& frame, const Value& value);
    bool OnMaterialName(Frame& frame, const Value& value);
    bool OnNodeMaterial(Frame& frame, std::string& name);
    bool OnWireChannel(Frame& frame, const Value& value);
    bool OnWireText(Frame& frame, const std::string& text);
    bool OnObject(Frame& frame, const Value& value);
    bool OnObjectKey(Frame& frame, std::string& key, KeyOrder& keys, ExtraMembersPtr& extras,
                     int code);
    void PushNode(scene::Node& node);

    bool Fail(const std::string& place, const std::string& what) {
        return Fail(files::FileErrorKind::Content, place, what);
    }
    bool Fail(files::FileErrorKind kind, const std::string& place, const std::string& what);
    // Place of the innermost node, from the frames.
    std::string NodePlaceHere() const;
    std::string KeyPlace(const Frame& frame) const;

    const JsonInput& input_;
    std::string_view text_;
    scene::Scene& scene_;
    SceneForm& form_;
    // Outermost first. A push may move the frames and a pop ends one, so a Frame reference must
    // not be used after either.
    std::vector<Frame> frames_;
    ValueCapture capture_;
    DetailReader detail_;
    std::size_t zeroedSeen_ = 0;
    // Node materials are bound as they come once the library is complete.
    bool libraryComplete_ = false;
    // Node materials named before the library was complete.
    std::vector<PendingMaterial> pendingMaterials_;
    std::vector<PendingPlacement> pendingPlacements_;
    files::FileError error_;
};

bool SceneReader::Fail(files::FileErrorKind kind, const std::string& place, const std::string& what) {
    // The first problem stays and later ones are dropped. The result is false either way, so that
    // returning it stops the library.
    if (error_) return false;
    error_.kind = kind;
    error_.place = place;
    error_.detail = what;
    return false;
}

std::string SceneReader::NodePlaceHere() const {
    std::vector<std::size_t> positions;
    for (const Frame& frame : frames_) {
        // Each open Children frame gives one step, and its count already includes the child being
        // read: counts 1 and 3 give positions 0 and 2, as in root.children[0].children[2]. A count
        // of 0 is passed over, as taking 1 from it would wrap.
        if (frame.kind == FrameKind::Children && frame.count > 0) positions.push_back(frame.count - 1);
    }
    return scene::NodePlace(positions);
}

// Needs a Document or Node frame, as only these have their key set; a bad wire array is placed by
// its owner's frame.
std::string SceneReader::KeyPlace(const Frame& frame) const {
    if (frame.kind == FrameKind::Document) return DocumentKeyName(frame.key);
    return NodePlaceHere() + "." + NodeKeyName(frame.key);
}

void SceneReader::PushNode(scene::Node& node) {
    // The order starts empty and gains each known key as it is read, so it ends up holding what
    // the file had.
    form_.Node(node.Index()).keys = KeyOrder();
    Frame frame{FrameKind::Node};
    frame.node = &node;
    frames_.push_back(frame);
}

bool SceneReader::OnValue(const Value& value) {
    // Events inside an unknown value are swallowed here, so nothing in it is taken for a part of
    // the scene.
    if (capture_.Active()) {
        capture_.Take(value);
        return true;
    }
    if (detail_.Active()) return AfterDetail(detail_.Value(value));
    // Only the first event finds no frame; a text that is just an array or a number is refused
    // here.
    if (frames_.empty()) {
        if (value.kind != Value::StartObject) return Fail("", kExpectDocument);
        form_.document.keys = KeyOrder();
        frames_.push_back(Frame{FrameKind::Document});
        return true;
    }
    Frame& frame = frames_.back();
    switch (frame.kind) {
        case FrameKind::Document: return OnDocumentValue(frame, value);
        case FrameKind::Node: return OnNodeValue(frame, value);
        case FrameKind::Children: return OnChildValue(frame, value);
        case FrameKind::Materials: return OnMaterialName(frame, value);
        case FrameKind::Wire: return OnWireChannel(frame, value);
    }
    return false;
}

// frame.key was set by key() just before. Values of unknown keys do not get here, since the
// capture takes them.
bool SceneReader::OnDocumentValue(Frame& frame, const Value& value) {
    switch (frame.key) {
        case kDocMaterialLibraryDir:
            if (value.kind != Value::String) return Fail(KeyPlace(frame), "expected a path");
            // The library passes its string as one the handler may change, so it can be moved from
            // instead of copied.
            scene_.SetMaterialLibraryDir(std::move(*value.string));
            return true;
        case kDocMaterials:
            if (value.kind != Value::StartArray) return Fail(KeyPlace(frame), "expected an array of names");
            frames_.push_back(Frame{FrameKind::Materials});
            return true;
        case kDocDrawing: return BeginDetail(DetailReader::Target::Units, frame, value);
        // What is left is the root; the check for repeated keys in OnObjectKey keeps it from being
        // read twice.
        default:
            if (value.kind != Value::StartObject) return Fail(KeyPlace(frame), kExpectNode);
            PushNode(scene_.Root());
            return true;
    }
}

bool SceneReader::OnNodeValue(Frame& frame, const Value& value) {
    // Taken from the frame first: the pushes below may move the frames and leave frame dangling,
    // while the node stays put.
    scene::Node& node = *frame.node;
    switch (frame.key) {
        case kNodeName:
            if (value.kind != Value::String) return Fail(KeyPlace(frame), "expected a string");
            node.WithName(std::move(*value.string));
            return true;
        case kNodeObject:
            return OnObject(frame, value);
        case kNodeWire:
            // A text gives the whole colour at once, whereas an array is gathered by OnWireChannel
            // and set in end_array.
            if (value.kind == Value::String) return OnWireText(frame, *value.string);
            if (value.kind != Value::StartArray) return Fail(KeyPlace(frame), kExpectWire);
            frames_.push_back(Frame{FrameKind::Wire});
            frames_.back().node = &node;
            return true;
        case kNodeMaterial:
            if (value.kind == Value::Null) return true;
            if (value.kind != Value::String) {
                return Fail(KeyPlace(frame), "expected null or a material name");
            }
            return OnNodeMaterial(frame, *value.string);
        case kNodeRenderable:
            if (value.kind != Value::Boolean) return Fail(KeyPlace(frame), "expected true or false");
            node.WithRenderable(value.boolean);
            return true;
        case kNodeTransform: return BeginDetail(DetailReader::Target::Transform, frame, value);
        case kNodeMesh: return BeginDetail(DetailReader::Target::Mesh, frame, value);
        case kNodeDrawing: return BeginDetail(DetailReader::Target::Drawing, frame, value);
        case kNodePlacesBlock:
            if (value.kind != Value::String) return Fail(KeyPlace(frame), kExpectPlace);
            pendingPlacements_.push_back({&node, std::move(*value.string), KeyPlace(frame)});
            return true;
        default:
            if (value.kind != Value::StartArray) return Fail(KeyPlace(frame), "expected an array of nodes");
            frames_.push_back(Frame{FrameKind::Children});
            frames_.back().node = &node;
            return true;
    }
}

bool SceneReader::BeginDetail(DetailReader::Target target, Frame& frame, const Value& value) {
    // Materials and units belong to no node: their frames carry a null node, which must not be
    // followed.
    const bool ofNode = target != DetailReader::Target::Material && target != DetailReader::Target::Units;
    scene::NodeDetail* detail = ofNode ? &frame.node->EditDetail() : nullptr;
    return AfterDetail(detail_.Begin(target, detail, value));
}

// Runs after every event given to detail_. While the detail is incomplete Active() stays true and
// nothing is stored; the event that ends it makes Active() false, and a material or the units are
// then handed to the scene. Node details need no such step, since Begin was given the node's own
// detail.
bool SceneReader::AfterDetail(bool accepted) {
    const bool material = detail_.Reading() == DetailReader::Target::Material;
    if (!accepted) {
        // The detail's owner is the innermost frame: a node, or the material library.
        const Frame& owner = frames_.back();
        // OnMaterialName raised count before the detail began, so the material being read stands
        // at count - 1.
        const std::string place =
            material ? "materials[" + std::to_string(owner.count - 1) + "]" : KeyPlace(owner);
        return Fail(place + detail_.ErrorPlace(), detail_.ErrorText());
    }
    if (material && !detail_.Active()) {
        scene::MaterialLook look = detail_.Look();
        if (look.texture) look.texture = scene::TextureIn(scene_.Folder(), std::move(look.texture->written));
        scene_.AddMaterial(std::move(detail_.MaterialName())).SetLook(look);
    }
    if (detail_.Reading() == DetailReader::Target::Units && !detail_.Active()) scene_.SetUnits(detail_.Units());
    return true;
}

// Takes null, a superclass number or a known name. Negative and fractional numbers arrive as
// Integer or Float and are refused, as is 4294967296, the first number above kLargestSuperClass,
// so that the cast is given only values up to that limit.
bool SceneReader::OnObject(Frame& frame, const Value& value) {
    scene::Node& node = *frame.node;
    if (value.kind == Value::Null) {
        node.WithoutObject();
        return true;
    }
    if (value.kind == Value::Unsigned && value.unsignedInteger <= kLargestSuperClass) {
        node.WithObject(static_cast<SClass_ID>(value.unsignedInteger));
        // Whether the file used a number or a name is part of its form, not of the scene, so it is
        // noted there.
        form_.Node(node.Index()).objectAsNumber = true;
        return true;
    }
    SClass_ID named = 0;
    if (value.kind == Value::String && FindSuperClass(*value.string, named)) {
        node.WithObject(named);
        return true;
    }
    return Fail(KeyPlace(frame), kExpectObject);
}

bool SceneReader::OnWireText(Frame& frame, const std::string& text) {
    PackedColor wire = 0;
    WireForm form = WireForm::HexUpper;
    // On failure neither the node nor its form has been touched.
    if (!ReadWireText(text, wire, form)) return Fail(KeyPlace(frame), kExpectWire);
    frame.node->WithWire(wire);
    form_.Node(frame.node->Index()).wire = form;
    return true;
}

bool SceneReader::OnWireChannel(Frame& frame, const Value& value) {
    // Only whole numbers from 0 to 255 pass: -1 comes as Integer and 1.0 as Float. A fourth
    // channel is stopped here, before it could be written past the end of wire.
    if (value.kind != Value::Unsigned || value.unsignedInteger > 255 || frame.count == 3) {
        // The error belongs to the node's wire key, which the frame below holds; frame itself is
        // gone after the pop.
        frames_.pop_back();
        Frame& owner = frames_.back();
        return Fail(KeyPlace(owner), kExpectWire);
    }
    frame.wire[frame.count++] = static_cast<std::uint8_t>(value.unsignedInteger);
    return true;
}

std::string NotInLibrary(const std::string& name) {
    return "\"" + name + "\" is not one of \"materials\"";
}

// The order of the file decides: with "materials" before "root" the name is looked up at once,
// otherwise the lookup waits for Finish. Either way a name the library lacks fails the read.
bool SceneReader::OnNodeMaterial(Frame& frame, std::string& name) {
    if (!libraryComplete_) {
        pendingMaterials_.push_back(PendingMaterial{frame.node, std::move(name)});
        return true;
    }
    Mtl* material = scene_.Library().Find(name);
    if (!material) return Fail(KeyPlace(frame), NotInLibrary(name));
    frame.node->WithMaterial(material);
    return true;
}

bool SceneReader::OnChildValue(Frame& frame, const Value& value) {
    // Counted before the check, so that a wrong element is itself named: the third makes count 3
    // and the place ends in children[2].
    ++frame.count;
    if (value.kind != Value::StartObject) return Fail(NodePlaceHere(), kExpectNode);
    // frames_ and the pending lists keep nodes by pointer, so adding a node must leave the earlier
    // ones where they are.
    PushNode(scene_.AddNode(*frame.node));
    return true;
}

bool SceneReader::OnMaterialName(Frame& frame, const Value& value) {
    // Names are added at once and objects by AfterDetail when whole, before the next element
    // comes, so the materials are added in the file's order.
    const std::size_t position = frame.count++;
    if (value.kind == Value::StartObject) return BeginDetail(DetailReader::Target::Material, frame, value);
    if (value.kind != Value::String) {
        return Fail("materials[" + std::to_string(position) + "]", "expected a name");
    }
    scene_.AddMaterial(std::move(*value.string));
    return true;
}

bool SceneReader::key(string_t& key) {
    if (capture_.Active()) return true;
    if (detail_.Active()) return AfterDetail(detail_.Key(key));
    Frame& frame = frames_.back();
    if (frame.kind == FrameKind::Document) {
        DocumentForm& form = form_.document;
        return OnObjectKey(frame, key, form.keys, form.extras, DocumentKeyCode(key));
    }
    NodeForm& form = form_.Node(frame.node->Index());
    return OnObjectKey(frame, key, form.keys, form.extras, NodeKeyCode(key));
}

bool SceneReader::OnObjectKey(Frame& frame, std::string& key, KeyOrder& keys,
                              ExtraMembersPtr& extras, int code) {
    // Code 0 means unknown. Known codes must stay below 32 to have a bit of their own in seen.
    const bool known = code != 0;
    // Unknown keys are compared with the members kept so far, of which there may be none yet. The
    // library has already unescaped the key, so another spelling of it counts as the same.
    const bool repeated = known ? (frame.seen & (1u << code)) != 0 : extras.get() && extras.get()->Has(key);
    if (repeated) {
        const std::string place = frame.kind == FrameKind::Document ? "" : NodePlaceHere();
        return Fail(place, "duplicate key \"" + key + "\"");
    }
    if (known) {
        frame.seen |= 1u << code;
        frame.key = code;
        keys.Append(code);
        return true;
    }
    auto& members = extras.GetOrCreate().members;
    // The number of known keys read before it marks where the member stood: after two known keys
    // it gets 2.
    members.push_back(ExtraMember{std::move(key), {}, keys.Size()});
    capture_.Begin(&members.back().text);
    return true;
}

bool SceneReader::end_object() {
    if (capture_.Active()) {
        capture_.End();
        return true;
    }
    if (detail_.Active()) return AfterDetail(detail_.EndObject());
    // A copy, as the frame is still needed after the pop.
    const Frame frame = frames_.back();
    frames_.pop_back();
    // Only the document has keys that must be there. They are checked at its close, since they may
    // come in either order.
    if (frame.kind != FrameKind::Document) return true;
    if (!(frame.seen & (1u << kDocMaterials))) return Fail("", "missing \"materials\"");
    if (!(frame.seen & (1u << kDocRoot))) return Fail("", "missing \"root\"");
    return true;
}

bool SceneReader::end_array() {
    if (capture_.Active()) {
        capture_.End();
        return true;
    }
    if (detail_.Active()) return AfterDetail(detail_.EndArray());
    const Frame frame = frames_.back();
    frames_.pop_back();
    if (frame.kind == FrameKind::Materials) libraryComplete_ = true;
    if (frame.kind != FrameKind::Wire) return true;
    // OnWireChannel has refused a fourth channel, so this catches arrays that are too short, the
    // empty one among them. The pop has left the owner's frame on top.
    if (frame.count != 3) return Fail(KeyPlace(frames_.back()), kExpectWire);
    frame.node->WithWire(PackColor(frame.wire[0], frame.wire[1], frame.wire[2]));
    form_.Node(frame.node->Index()).wire = WireForm::Array;
    return true;
}

bool SceneReader::parse_error(std::size_t position, const std::string&,
                              const nlohmann::detail::exception& ex) {
    // The library counts the failing character as read, and so places a failure at a
    // line end on the next line; the place of that character itself is clearer.
    const std::size_t at = std::min(position > 0 ? position - 1 : 0, text_.size());
    const std::size_t lineStart = at == 0 ? 0 : text_.rfind('\n', at - 1) + 1;
    std::size_t line = 1;
    for (std::size_t i = 0; i < at; ++i) line += text_[i] == '\n' ? 1 : 0;

    // The library's text: "[json.exception.parse_error.101] parse error at line 3, column 7: what".
    constexpr std::size_t kLongest = 300;
    std::string what = ex.what();
    const std::size_t column = what.find("column ");
    // Searched from the column on, so that an earlier colon is not taken for the start of the
    // reason.
    const std::size_t reason = column == std::string::npos ? column : what.find(": ", column);
    if (reason != std::string::npos) what.erase(0, reason + 2);
    // Only the library's syntax reasons are worth showing; its other texts name its own
    // internals.
    if (reason == std::string::npos || what.rfind("[json.exception", 0) == 0) what = "not valid JSON";
    if (what.size() > kLongest) what = what.substr(0, kLongest) + "...";
    return Fail(files::FileErrorKind::Syntax,
                "line " + std::to_string(line) + ", column " + std::to_string(at - lineStart + 1), what);
}

// Resolves what had to wait for the whole file. The first name or place that leads nowhere ends it
// with false and leaves the scene partly bound, so the caller must drop the scene then.
bool SceneReader::Finish() {
    for (const PendingMaterial& pending : pendingMaterials_) {
        Mtl* material = scene_.Library().Find(pending.name);
        if (!material) {
            // The frames are gone by now, so the place is found again from the node's position in
            // the tree.
            const std::string place = scene::NodePlace(scene::PositionsOf(scene_.Root(), pending.node)) + ".material";
            return Fail(place, NotInLibrary(pending.name));
        }
        pending.node->WithMaterial(material);
    }
    pendingMaterials_.clear();
    for (const PendingPlacement& pending : pendingPlacements_) {
        const scene::Node* placed = scene::NodeAtPlace(scene_, pending.place);
        if (!placed) return Fail(pending.keyPlace, "no node stands at \"" + pending.place + "\"");
        pending.node->EditDetail().placesBlock = placed;
    }
    // Without a placement no node can be placed inside itself, so the search is spared. It waits
    // until all are bound, as a loop may run through several.
    if (!pendingPlacements_.empty()) {
        if (const scene::Node* again = scene::PlacedInItself(scene_)) {
            return Fail(scene::NodePlace(scene::PositionsOf(scene_.Root(), again)),
                        "the node is placed inside itself");
        }
    }
    pendingPlacements_.clear();
    return true;
}

// The reader's errors carry no file name, so it is put in here.
SceneReadResult Failure(const std::string& fileName, files::FileError error) {
    SceneReadResult result;
    result.error = std::move(error);
    result.error.file = fileName;
    return result;
}

SceneReadResult Failure(const std::string& fileName, files::FileErrorKind kind, int number,
                        const std::string& detail = std::string()) {
    files::FileError error;
    error.kind = kind;
    error.number = number;
    error.detail = detail;
    return Failure(fileName, std::move(error));
}

}  // namespace

namespace {

// Where the text came from, for a record that keeps its bytes.
struct ReadFrom {
    // Both are borrowed and must live until ReadText returns.
    const std::string& path;
    const FileStamp& stamp;
};

SceneReadResult ReadText(std::string_view text, const std::string& fileName, const std::string& folder,
                         const ReadFrom* source) {
    try {
        auto scene = std::make_unique<scene::Scene>();
        scene->SetFolder(folder);
        SceneForm form;
        JsonInput input(text);
        SceneReader reader(input, *scene, form);
        // Both iterators refer to the same input, so its position moves as the library reads and
        // the reader can see it there.
        const bool parsed = Json::sax_parse(input.begin(), input.end(), &reader);
        if (!parsed || !reader.Finish()) {
            // A handler's refusal also makes sax_parse return false, and its reason is then in
            // Error(); the line after is for a failure that left none.
            if (reader.Error()) return Failure(fileName, reader.Error());
            return Failure(fileName, files::FileErrorKind::Syntax, 0, "cannot be read");
        }
        SceneReadResult result;
        // Made before scene is moved into the result, as it is built from *scene. Without a source
        // the record is given the form alone.
        result.record = source ? RecordOfText(*scene, std::move(form), text, source->path, source->stamp)
                               : std::make_shared<const SceneRecord>(*scene, std::move(form));
        result.scene = std::move(scene);
        return result;
    } catch (const std::exception& ex) {
        return Failure(fileName, files::FileErrorKind::Unexpected, 0, ex.what());
    }
}

}  // namespace

SceneReadResult ReadSceneText(std::string_view text, const std::string& fileName,
                              const std::string& folder) {
    return ReadText(text, fileName, folder, nullptr);
}

namespace {

// The file's text; false, with the reason in error, when it cannot be read.
bool ReadFileText(const std::string& path, std::string& text, files::FileError& error) {
    cfile::File file = cfile::Open(path.c_str(), "rb");
    if (!file) {
        error = Failure(path, files::FileErrorKind::Open, errno).error;
        return false;
    }
    // Cleared so that a number left by an earlier call is not taken for this read's reason; a
    // failure that sets none is reported as EIO.
    errno = 0;
    char buffer[1 << 16];
    std::size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, file.get())) > 0) text.append(buffer, got);
    const int failure = std::ferror(file.get()) != 0 ? (errno != 0 ? errno : EIO) : 0;
    if (failure == 0) return true;
    error = Failure(path, files::FileErrorKind::Read, failure).error;
    return false;
}

}  // namespace

SceneReadResult ReadSceneFile(const std::string& path) {
    // No result here is not yet an error: the reading of text below meets the problem itself and
    // reports it.
    if (std::optional<SceneReadResult> read = ReadSceneFileByBytes(path)) return std::move(*read);
    // Taken before the file is opened and compared after it is read, so that a change in between
    // shows.
    const std::optional<FileStamp> stamp = StampOf(path);
    std::string text;
    files::FileError error;
    if (!ReadFileText(path, text, error)) return Failure(path, std::move(error));
    // Only a file that stayed as it was while it was read is the text that was read.
    if (!stamp || !(StampOf(path) == stamp)) return ReadSceneText(text, path, SceneFolderOf(path));
    const ReadFrom source{path, *stamp};
    return ReadText(text, path, SceneFolderOf(path), &source);
}

// Reads the file at path back to learn its form and joins that form to the caller's scene; the
// scene built on the way is thrown away. Null when the file changed meanwhile, cannot be read or
// does not hold a scene.
std::shared_ptr<const SceneRecord> RecordWritten(const scene::Scene& scene, const std::string& path) {
    const std::optional<FileStamp> stamp = StampOf(path);
    std::string text;
    files::FileError error;
    // The order matters: the second stamp is taken only after the text has been read, so the two
    // enclose the reading.
    if (!stamp || !ReadFileText(path, text, error) || !(StampOf(path) == stamp)) return nullptr;
    // The form the writer gave the file, as a reading of it finds it.
    SceneForm form;
    scene::Scene again;
    JsonInput input(text);
    SceneReader reader(input, again, form);
    if (!Json::sax_parse(input.begin(), input.end(), &reader) || !reader.Finish()) return nullptr;
    return RecordOfText(scene, std::move(form), text, path, *stamp);
}

}  // namespace scenejson
