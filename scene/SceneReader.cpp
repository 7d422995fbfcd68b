// Reads a scene file as a stream of JSON events, building the scene as it goes: the
// document never exists as a tree, so neither its depth nor its size costs more than
// the scene itself. Only values of unknown keys are kept as JSON.
#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <unordered_map>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "host/CFile.h"
#include "scene/ExtraMembers.h"
#include "scene/FileNames.h"
#include "scene/SceneFile.h"
#include "scene/ScenePlace.h"

namespace scene {
namespace {

using Json = nlohmann::ordered_json;

const char* const kExpectDocument = "expected an object with \"materials\" and \"root\"";
const char* const kExpectNode = "expected a node object";
const char* const kExpectWire = "expected \"#RRGGBB\" or [r, g, b]";
const char* const kExpectObject =
    "expected \"geometry\", \"camera\", \"light\", \"shape\", \"helper\", a superclass number or null";

constexpr SClass_ID kLargestSuperClass = 0xFFFFFFFFu;

// One JSON value as the event stream delivers it; containers only by their start.
struct Value {
    // The library delivers a whole number without a minus sign as Unsigned and one with it as
    // Integer, so a check for Unsigned alone already refuses -1, and also 1.0, which comes as
    // Float.
    enum Kind { Null, Boolean, Integer, Unsigned, Float, String, StartObject, StartArray };
    Kind kind = Null;
    bool boolean = false;
    std::int64_t integer = 0;
    std::uint64_t unsignedInteger = 0;
    double floating = 0.0;
    // Set for String only; it points at the parser's own string, good for the length of the event,
    // and a handler may move the text out.
    std::string* string = nullptr;

    Json ToJson() const {
        switch (kind) {
            case Boolean: return Json(boolean);
            case Integer: return Json(integer);
            case Unsigned: return Json(unsignedInteger);
            case Float: return Json(floating);
            // Moves the text out although the method is const, so a string value can be converted
            // once.
            case String: return Json(std::move(*string));
            case StartObject: return Json::object();
            case StartArray: return Json::array();
            default: return Json(nullptr);
        }
    }
};

// Builds the value of an unknown key, without recursion, keeping duplicate keys as read.
class JsonCapture {
public:
    // Busy while a key waits for its value or a container is open; in that time OnValue, key and
    // the end events all come here.
    bool Active() const { return slot_ != nullptr || !open_.empty(); }
    void Begin(Json* slot) { slot_ = slot; }

    // Fills the waiting slot or, when there is none, appends to the innermost container, which
    // must then be an array, since Key sets a slot for each member of an object. For {"a": [1]}
    // the object fills the slot given to Begin, the array fills the slot of a, and 1 is appended
    // to the array.
    void Take(const Value& value) {
        Json* placed = slot_;
        if (placed) {
            *placed = value.ToJson();
            slot_ = nullptr;
        } else {
            Json& array = *open_.back();
            array.push_back(value.ToJson());
            placed = &array.back();
        }
        // These pointers stay good because a container gets no further element while one inside it
        // is open.
        if (value.kind == Value::StartObject || value.kind == Value::StartArray) open_.push_back(placed);
    }

    void Key(std::string& key) {
        auto& members = open_.back()->get_ref<Json::object_t&>();
        // The map's own insertion would fold duplicates and search every key each time.
        auto& list = static_cast<std::vector<std::pair<const std::string, Json>>&>(members);
        list.emplace_back(std::move(key), nullptr);
        slot_ = &list.back().second;
    }

    void End() { open_.pop_back(); }

private:
    Json* slot_ = nullptr;
    std::vector<Json*> open_;
};

struct PendingMaterial {
    Node* node;
    std::string name;
};

// Library materials by name, the first of equal names winning as in FindMtlByName;
// a run over a million nodes must not search the library once per node.
class MaterialIndex {
public:
    bool Built() const { return built_; }
    void Build(MaterialLibrary& library) {
        for (std::size_t i = 0; i < library.Size(); ++i) {
            // emplace leaves an existing entry alone, and so the first of equal names stays.
            byName_.emplace(library.At(i).Name(), &library.At(i));
        }
        // A flag of its own, since an empty library gives an empty map and still counts as
        // complete.
        built_ = true;
    }
    Mtl* Find(const std::string& name) const {
        const auto found = byName_.find(name);
        return found == byName_.end() ? nullptr : found->second;
    }

private:
    // The keys are views of the materials' names, so neither the names nor the materials may move
    // or change while the index is used.
    std::unordered_map<std::string_view, Mtl*> byName_;
    bool built_ = false;
};

// Takes the parser's events in file order. frames_ mirrors the known objects and arrays now open:
// each value event is packed into a Value, and OnValue hands it to the method for the innermost
// frame, which stores it or pushes a frame for what it opens. A value under an unknown key goes to
// capture_ instead and pushes no frame. The end events pop the frames and check what only the
// whole shows. Returning false stops the parser. Call Finish once parsing has succeeded.
class SceneReader {
public:
    using number_integer_t = Json::number_integer_t;
    using number_unsigned_t = Json::number_unsigned_t;
    using number_float_t = Json::number_float_t;
    using string_t = Json::string_t;
    using binary_t = Json::binary_t;

    SceneReader(std::string_view text, Scene& scene) : text_(text), scene_(scene) {}

    // The first problem, without the file; none while there is none.
    const FileError& Error() const { return error_; }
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
        return OnValue(v);
    }
    bool number_unsigned(number_unsigned_t u) {
        Value v;
        v.kind = Value::Unsigned;
        v.unsignedInteger = u;
        return OnValue(v);
    }
    bool number_float(number_float_t f, const string_t&) {
        Value v;
        v.kind = Value::Float;
        v.floating = f;
        return OnValue(v);
    }
    bool string(string_t& s) {
        Value v;
        v.kind = Value::String;
        v.string = &s;
        return OnValue(v);
    }
    bool binary(binary_t&) { return Fail(FileErrorKind::Syntax, "", "binary values are not JSON text"); }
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
    enum class FrameKind { Document, Node, Children, Materials, Wire };

    // node is the node being read in a Node frame, the parent in a Children frame and the node to
    // colour in a Wire frame; Document and Materials frames leave it null.
    struct Frame {
        FrameKind kind;
        Node* node = nullptr;
        // Elements seen so far in an array.
        std::size_t count = 0;
        // Known keys seen so far, one bit each.
        unsigned seen = 0;
        // The known key whose value comes next.
        int key = 0;
        std::uint8_t wire[3] = {0, 0, 0};
    };

    bool OnValue(const Value& value);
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
    void PushNode(Node& node);

    bool Fail(const std::string& place, const std::string& what) {
        return Fail(FileErrorKind::Content, place, what);
    }
    bool Fail(FileErrorKind kind, const std::string& place, const std::string& what);
    // Place of the innermost node, from the frames.
    std::string NodePlaceHere() const;
    std::string KeyPlace(const Frame& frame) const;

    // Used only to turn the position of a syntax error into line and column.
    std::string_view text_;
    Scene& scene_;
    std::vector<Frame> frames_;
    JsonCapture capture_;
    MaterialIndex materials_;
    // Node materials named before the library was complete.
    std::vector<PendingMaterial> pendingMaterials_;
    FileError error_;
};

// The first error wins, so a later one cannot hide the cause. The result is false in either case,
// so handlers can return the call itself and thereby stop the parser.
bool SceneReader::Fail(FileErrorKind kind, const std::string& place, const std::string& what) {
    if (error_) return false;
    error_.kind = kind;
    error_.place = place;
    error_.detail = what;
    return false;
}

std::string SceneReader::NodePlaceHere() const {
    std::vector<std::size_t> positions;
    for (const Frame& frame : frames_) {
        // count already includes the child being read: inside the root's third child it is 3,
        // which gives root.children[2].
        if (frame.kind == FrameKind::Children && frame.count > 0) positions.push_back(frame.count - 1);
    }
    return NodePlace(positions);
}

std::string SceneReader::KeyPlace(const Frame& frame) const {
    if (frame.kind == FrameKind::Document) return DocumentKeyName(frame.key);
    return NodePlaceHere() + "." + NodeKeyName(frame.key);
}

void SceneReader::PushNode(Node& node) {
    node.Form().keys = KeyOrder();
    Frame frame{FrameKind::Node};
    frame.node = &node;
    frames_.push_back(frame);
}

bool SceneReader::OnValue(const Value& value) {
    // Asked first, as a value inside an unknown key belongs to that key whatever frame lies on
    // top.
    if (capture_.Active()) {
        capture_.Take(value);
        return true;
    }
    if (frames_.empty()) {
        if (value.kind != Value::StartObject) return Fail("", kExpectDocument);
        scene_.Form().keys = KeyOrder();
        frames_.push_back(Frame{FrameKind::Document});
        return true;
    }
    // This reference is void once a handler pushes or pops a frame, so the handlers finish with
    // it, or copy its node, before they do.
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

bool SceneReader::OnDocumentValue(Frame& frame, const Value& value) {
    switch (frame.key) {
        case kDocMaterialLibraryDir:
            if (value.kind != Value::String) return Fail(KeyPlace(frame), "expected a path");
            scene_.SetMaterialLibraryDir(std::move(*value.string));
            return true;
        case kDocMaterials:
            if (value.kind != Value::StartArray) return Fail(KeyPlace(frame), "expected an array of names");
            frames_.push_back(Frame{FrameKind::Materials});
            return true;
        default:
            if (value.kind != Value::StartObject) return Fail(KeyPlace(frame), kExpectNode);
            // The root is there from the scene's construction and is only filled in; the other
            // nodes are added by OnChildValue.
            PushNode(scene_.Root());
            return true;
    }
}

bool SceneReader::OnNodeValue(Frame& frame, const Value& value) {
    Node& node = *frame.node;
    switch (frame.key) {
        case kNodeName:
            if (value.kind != Value::String) return Fail(KeyPlace(frame), "expected a string");
            node.WithName(std::move(*value.string));
            return true;
        case kNodeObject:
            return OnObject(frame, value);
        case kNodeWire:
            if (value.kind == Value::String) return OnWireText(frame, *value.string);
            if (value.kind != Value::StartArray) return Fail(KeyPlace(frame), kExpectWire);
            frames_.push_back(Frame{FrameKind::Wire});
            frames_.back().node = &node;
            return true;
        case kNodeMaterial:
            // Null sets nothing; the key still counts as seen and keeps its place in the key
            // order.
            if (value.kind == Value::Null) return true;
            if (value.kind != Value::String) {
                return Fail(KeyPlace(frame), "expected null or a material name");
            }
            return OnNodeMaterial(frame, *value.string);
        case kNodeRenderable:
            if (value.kind != Value::Boolean) return Fail(KeyPlace(frame), "expected true or false");
            node.WithRenderable(value.boolean);
            return true;
        default:
            if (value.kind != Value::StartArray) return Fail(KeyPlace(frame), "expected an array of nodes");
            frames_.push_back(Frame{FrameKind::Children});
            frames_.back().node = &node;
            return true;
    }
}

bool SceneReader::OnObject(Frame& frame, const Value& value) {
    Node& node = *frame.node;
    if (value.kind == Value::Null) {
        node.WithoutObject();
        return true;
    }
    if (value.kind == Value::Unsigned && value.unsignedInteger <= kLargestSuperClass) {
        node.WithObject(static_cast<SClass_ID>(value.unsignedInteger));
        node.Form().objectAsNumber = true;
        return true;
    }
    SClass_ID named = 0;
    // The kind is tested first because string is a null pointer for the others.
    if (value.kind == Value::String && FindSuperClass(*value.string, named)) {
        node.WithObject(named);
        return true;
    }
    return Fail(KeyPlace(frame), kExpectObject);
}

bool SceneReader::OnWireText(Frame& frame, const std::string& text) {
    bool upper = false, lower = false;
    int channels[3] = {0, 0, 0};
    bool valid = text.size() == 7 && text[0] == '#';
    for (std::size_t i = 1; valid && i < text.size(); ++i) {
        const char c = text[i];
        unsigned digit = 0;
        if (c >= '0' && c <= '9') {
            digit = static_cast<unsigned>(c - '0');
        } else if (c >= 'A' && c <= 'F') {
            digit = static_cast<unsigned>(c - 'A' + 10);
            upper = true;
        } else if (c >= 'a' && c <= 'f') {
            digit = static_cast<unsigned>(c - 'a' + 10);
            lower = true;
        } else {
            valid = false;
        }
        // Digits 1 and 2 go to channel 0, 3 and 4 to channel 1, 5 and 6 to channel 2: in "#FF8000"
        // the second pair gives 8 * 16 + 0 = 128.
        int& channel = channels[(i - 1) / 2];
        channel = channel * 16 + static_cast<int>(digit);
    }
    if (!valid) return Fail(KeyPlace(frame), kExpectWire);
    frame.node->WithWire(PackColor(channels[0], channels[1], channels[2]));
    // Only small letters without a capital give HexLower; "#000000", which has no letters, and the
    // mixed "#Ff0000" count as HexUpper.
    frame.node->Form().wire = lower && !upper ? WireForm::HexLower : WireForm::HexUpper;
    return true;
}

bool SceneReader::OnWireChannel(Frame& frame, const Value& value) {
    // A count of 3 means this is a fourth value, refused before it could be written behind
    // wire[2].
    if (value.kind != Value::Unsigned || value.unsignedInteger > 255 || frame.count == 3) {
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

bool SceneReader::OnNodeMaterial(Frame& frame, std::string& name) {
    // "root" may stand before "materials" in the file; until the library has been read a name
    // cannot be judged, so it waits for Finish.
    if (!materials_.Built()) {
        pendingMaterials_.push_back(PendingMaterial{frame.node, std::move(name)});
        return true;
    }
    Mtl* material = materials_.Find(name);
    if (!material) return Fail(KeyPlace(frame), NotInLibrary(name));
    frame.node->WithMaterial(material);
    return true;
}

bool SceneReader::OnChildValue(Frame& frame, const Value& value) {
    // Counted before the check, so that an element that is no object is named by its own position:
    // 5 in [{}, 5] is children[1].
    ++frame.count;
    if (value.kind != Value::StartObject) return Fail(NodePlaceHere(), kExpectNode);
    PushNode(scene_.AddNode(*frame.node));
    return true;
}

bool SceneReader::OnMaterialName(Frame& frame, const Value& value) {
    const std::size_t position = frame.count++;
    if (value.kind != Value::String) {
        return Fail("materials[" + std::to_string(position) + "]", "expected a name");
    }
    scene_.AddMaterial(std::move(*value.string));
    return true;
}

bool SceneReader::key(string_t& key) {
    if (capture_.Active()) {
        capture_.Key(key);
        return true;
    }
    Frame& frame = frames_.back();
    if (frame.kind == FrameKind::Document) {
        DocumentForm& form = scene_.Form();
        return OnObjectKey(frame, key, form.keys, form.extras, DocumentKeyCode(key));
    }
    NodeForm& form = frame.node->Form();
    return OnObjectKey(frame, key, form.keys, form.extras, NodeKeyCode(key));
}

// Finds repeated known keys by their bit in frame.seen and unknown ones among the extras already
// kept. A repeat is an error at this level, whereas JsonCapture keeps repeats within an unknown
// value. After a known key the next value is handled by frame.key, after an unknown one it goes to
// the capture.
bool SceneReader::OnObjectKey(Frame& frame, std::string& key, KeyOrder& keys,
                              ExtraMembersPtr& extras, int code) {
    const bool known = code != 0;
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
    // The number of known keys before it marks where the member stood: between "name" and "wire",
    // read in that order, it is 1.
    members.push_back(ExtraMember{std::move(key), nullptr, keys.Size()});
    // The address holds until the capture is done, because keys go to the capture until then and
    // members cannot grow.
    capture_.Begin(&members.back().value);
    return true;
}

bool SceneReader::end_object() {
    if (capture_.Active()) {
        capture_.End();
        return true;
    }
    const Frame frame = frames_.back();
    frames_.pop_back();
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
    const Frame frame = frames_.back();
    frames_.pop_back();
    // The library is complete here, as a second "materials" would be refused as a duplicate; names
    // read from now on are looked up at once.
    if (frame.kind == FrameKind::Materials) materials_.Build(scene_.Library());
    if (frame.kind != FrameKind::Wire) return true;
    // Too few channels, such as [255, 0], show only at the end; the node is not coloured until all
    // three are there.
    if (frame.count != 3) return Fail(KeyPlace(frames_.back()), kExpectWire);
    frame.node->WithWire(PackColor(frame.wire[0], frame.wire[1], frame.wire[2]));
    frame.node->Form().wire = WireForm::Array;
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
    // Without a column in the text, as in the library's message for a number out of range, reason
    // is npos and nothing is cut off the front.
    const std::size_t reason = column == std::string::npos ? column : what.find(": ", column);
    if (reason != std::string::npos) what.erase(0, reason + 2);
    if (what.size() > kLongest) what = what.substr(0, kLongest) + "...";
    return Fail(FileErrorKind::Syntax,
                "line " + std::to_string(line) + ", column " + std::to_string(at - lineStart + 1), what);
}

bool SceneReader::Finish() {
    if (!materials_.Built()) materials_.Build(scene_.Library());
    for (const PendingMaterial& pending : pendingMaterials_) {
        Mtl* material = materials_.Find(pending.name);
        if (!material) {
            // The frames are gone by now, so the place is found by a walk over the tree, which
            // happens once since the first unknown name ends the work.
            const std::string place = NodePlace(PositionsOf(scene_.Root(), pending.node)) + ".material";
            return Fail(place, NotInLibrary(pending.name));
        }
        pending.node->WithMaterial(material);
    }
    pendingMaterials_.clear();
    return true;
}

SceneReadResult Failure(const std::string& fileName, FileError error) {
    SceneReadResult result;
    result.error = std::move(error);
    result.error.file = fileName;
    return result;
}

SceneReadResult Failure(const std::string& fileName, FileErrorKind kind, int number,
                        const std::string& detail = std::string()) {
    FileError error;
    error.kind = kind;
    error.number = number;
    error.detail = detail;
    return Failure(fileName, std::move(error));
}

}  // namespace

SceneReadResult ReadSceneText(std::string_view text, const std::string& fileName,
                              const std::string& folder) {
    try {
        // Owned here until all has gone well, so a failure drops the half-built scene and its
        // result carries none.
        auto scene = std::make_unique<Scene>();
        scene->SetFolder(folder);
        SceneReader reader(text, *scene);
        const bool parsed = Json::sax_parse(text.data(), text.data() + text.size(), &reader);
        if (!parsed || !reader.Finish()) {
            if (reader.Error()) return Failure(fileName, reader.Error());
            // Keeps a failure without a recorded error from passing as success.
            return Failure(fileName, FileErrorKind::Syntax, 0, "cannot be read");
        }
        SceneReadResult result;
        result.scene = std::move(scene);
        return result;
    } catch (const std::exception& ex) {
        // Exceptions from building the scene, such as too many nodes in AddNode, end here as well.
        return Failure(fileName, FileErrorKind::Unexpected, 0, ex.what());
    }
}

SceneReadResult ReadSceneFile(const std::string& path) {
    cfile::File file = cfile::Open(path.c_str(), "rb");
    if (!file) return Failure(path, FileErrorKind::Open, errno);
    // Cleared so that a number found after the loop does not stem from before it.
    errno = 0;
    std::string text;
    char buffer[1 << 16];
    std::size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, file.get())) > 0) text.append(buffer, got);
    // Taken before the file is closed, which may change errno; a failed read that left errno at 0
    // is reported as EIO.
    const int failure = std::ferror(file.get()) != 0 ? (errno != 0 ? errno : EIO) : 0;
    file.reset();
    if (failure != 0) return Failure(path, FileErrorKind::Read, failure);

    std::error_code ec;
    // For "scenes/a.json" opened in /work this gives /work/scenes; when absolute fails, the folder
    // is taken from the path as given.
    std::filesystem::path folder = std::filesystem::absolute(path, ec).parent_path();
    if (ec) folder = std::filesystem::path(path).parent_path();
    return ReadSceneText(text, path, folder.string());
}

}  // namespace scene
