// Writes scene files without recursion. Nodes with children spread over lines down to
// a fixed depth, so a deep chain stays linear in size instead of growing with its
// indentation; deeper nodes and leaves are written on one line.
#include "scenejson/SceneWriter.h"

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "scenejson/ExtraMembers.h"
#include "scene/Placements.h"
#include "scene/ScenePlace.h"
#include "scenejson/DetailWriter.h"
#include "scenejson/FileNames.h"
#include "scenejson/MaterialNames.h"
#include "text/JsonText.h"

namespace scenejson {
namespace {

// Compared with the number of nodes open above a child: the root and nodes up to fifteen levels
// below it can be spread, while one sixteen levels down stays on one line.
constexpr std::size_t kSpreadDepth = 16;
const char* const kNotUtf8 = "not valid UTF-8 text";

// The keys to write: those of the file in its order, with keys the file lacked but the
// scene now needs put before the first file key that comes after them by code.
struct WrittenKeys {
    std::uint8_t codes[KeyOrder::kMaxKeys] = {};
    // Bit i: codes[i] was not in the file; codes[i] was, but the scene no longer has its value.
    std::uint16_t added = 0;
    std::uint16_t dropped = 0;
    std::uint8_t size = 0;

    void Add(int code, bool wasAdded) {
        if (wasAdded) added |= static_cast<std::uint16_t>(1u << size);
        codes[size++] = static_cast<std::uint8_t>(code);
    }
    // Marks the key added last, so it has to follow an Add.
    void Drop() { dropped |= static_cast<std::uint16_t>(1u << (size - 1)); }
    bool Added(int i) const { return (added >> i) & 1u; }
    bool Dropped(int i) const { return (dropped >> i) & 1u; }
};

// Keys whose absence the reader takes as no value; any other key of the file is written.
constexpr unsigned kDetailKeys =
    (1u << kNodeTransform) | (1u << kNodeMesh) | (1u << kNodeDrawing) | (1u << kNodePlacesBlock);

// Merges two orders. With file keys 2, 5, 1 and needed keys 1, 2, 4, only 4 is missing; it goes in
// before 5, the first file key above it, which gives 2, 4, 5, 1. File keys that are not needed
// stay, but a detail key among them is marked dropped.
WrittenKeys KeysToWrite(const KeyOrder& fileKeys, unsigned needed) {
    unsigned missing = needed;
    for (int i = 0, n = fileKeys.Size(); i < n; ++i) missing &= ~(1u << fileKeys.At(i));
    WrittenKeys keys;
    // Clears each bit as it adds the key, since a later call with a larger limit scans the same
    // codes again. Code 0 is skipped: MemberCursor::Next returns it for an unknown member.
    const auto addMissingBefore = [&](int limit) {
        for (int code = 1; code < limit; ++code) {
            if (missing & (1u << code)) {
                keys.Add(code, true);
                missing &= ~(1u << code);
            }
        }
    };
    for (int i = 0, n = fileKeys.Size(); i < n; ++i) {
        const int code = fileKeys.At(i);
        addMissingBefore(code);
        keys.Add(code, false);
        // The dropped key keeps its slot because the places of unknown members are counted in file
        // keys, and this was one of them; Next passes over it but still counts it.
        if ((kDetailKeys & ~needed) & (1u << code)) keys.Drop();
    }
    // What is left has a code above that of each file key, so it goes last. With no file keys at
    // all, this call alone lists the needed keys in order of code.
    addMissingBefore(KeyOrder::kMaxKeys * 2);
    return keys;
}

// Bits stand for key codes here, unlike the positions in WrittenKeys. An empty name, a wire of 0
// or a renderable node asks for no key, yet such a key is written if the file had it.
unsigned NeededNodeKeys(const scene::Node& node) {
    unsigned needed = 0;
    if (!node.Name().empty()) needed |= 1u << kNodeName;
    if (node.HasObject()) needed |= 1u << kNodeObject;
    if (node.Wire() != 0) needed |= 1u << kNodeWire;
    if (node.AssignedMtl()) needed |= 1u << kNodeMaterial;
    if (!node.IsRenderable()) needed |= 1u << kNodeRenderable;
    if (!node.Children().empty()) needed |= 1u << kNodeChildren;
    if (const scene::NodeDetail* detail = node.Detail()) {
        if (detail->transform) needed |= 1u << kNodeTransform;
        if (detail->mesh) needed |= 1u << kNodeMesh;
        if (detail->origin) needed |= 1u << kNodeDrawing;
        if (detail->placesBlock) needed |= 1u << kNodePlacesBlock;
    }
    return needed;
}

const std::vector<ExtraMember>& MembersOf(const ExtraMembersPtr& extras) {
    static const std::vector<ExtraMember> none;
    return extras.get() ? extras.get()->members : none;
}

// Walks one object's members: unknown ones where the file had them, known ones in order.
class MemberCursor {
public:
    MemberCursor(const KeyOrder& fileKeys, unsigned needed, const ExtraMembersPtr& extras)
        : keys_(KeysToWrite(fileKeys, needed)), extras_(&MembersOf(extras)) {}

    bool Empty() const { return keys_.size == 0 && extras_->empty(); }

    // Next member: a known key's code, or 0 with *extra set; false when none is left.
    bool Next(int& code, const ExtraMember*& extra) {
        while (position_ < keys_.size && keys_.Dropped(position_)) {
            ++fileKeysDone_;
            ++position_;
        }
        const bool keysLeft = position_ < keys_.size;
        // An unknown member with knownKeysBefore 1 is due once one file key has been passed, and
        // comes ahead of the next known key, even an added one. When the known keys run out, the
        // remaining unknown ones follow whatever their count.
        if (extraPosition_ < extras_->size() &&
            (!keysLeft || (*extras_)[extraPosition_].knownKeysBefore <= fileKeysDone_)) {
            code = 0;
            extra = &(*extras_)[extraPosition_++];
            return true;
        }
        if (!keysLeft) return false;
        extra = nullptr;
        code = keys_.codes[position_];
        // Added keys are left out of the count, since knownKeysBefore refers to the file, where
        // they did not stand.
        if (!keys_.Added(position_)) ++fileKeysDone_;
        ++position_;
        return true;
    }

private:
    WrittenKeys keys_;
    const std::vector<ExtraMember>* extras_;
    int position_ = 0;
    int fileKeysDone_ = 0;
    std::uint32_t extraPosition_ = 0;
};

// WriteTree loops over the top frame of stack_, which writes one member or one child per turn. The
// first failure is kept in error_ while false travels up to Write. Scene, form, out and folder are
// held by reference and have to outlive the writer.
class SceneWriter {
public:
    SceneWriter(const scene::Scene& scene, const SceneForm& form, files::TextOut& out, const std::string& folder)
        : scene_(scene),
          form_(form),
          out_(out),
          text_(out.Buffer()),
          materialNames_(scene.Library()),
          folder_(folder) {}

    files::FileError Write();

private:
    struct Frame {
        const scene::Node* node;
        MemberCursor members;
        // Indentation of the node's own braces, in steps of two spaces; members stand one step
        // further in and children two.
        int level;
        bool spread;
        bool wroteMember = false;
        bool inChildren = false;
        std::size_t nextChild = 0;
    };

    bool WriteTree(const scene::Node& root, int level);
    void Open(const scene::Node& node, int level, bool spread);
    bool WriteChildStep(Frame& frame);
    bool WriteNodeMember(Frame& frame, int code);
    void WriteObject(const scene::Node& node);
    void WriteWire(const scene::Node& node);
    bool WriteMaterials();
    void WriteUnits();

    void NewLine(int level) {
        text_ += '\n';
        text_.append(2 * static_cast<std::size_t>(level), ' ');
    }
    void BeginMember(bool& wroteMember, bool spread, int level);
    void WriteExtra(const ExtraMember& extra) {
        text::AppendJsonString(text_, extra.key);
        text_ += ": ";
        text_ += extra.text;
    }
    // Does no escaping, so it is for the fixed key names; keys kept from a file go through
    // WriteExtra.
    void WriteKey(const char* key) {
        text_ += '"';
        text_ += key;
        text_ += "\": ";
    }
    bool Fail(const std::string& place) {
        error_.kind = files::FileErrorKind::Encoding;
        error_.place = place;
        error_.detail = kNotUtf8;
        return false;
    }
    // A failure of a value's writer, whose place lies below the value's own.
    bool Fail(const files::FileError& error, const std::string& place) {
        error_ = error;
        error_.place = place + error.place;
        return false;
    }
    bool WriteDetail(const scene::Node& node, int code);
    std::string PlaceOfTop(int code) const;

    const scene::Scene& scene_;
    // The places of the nodes that others place, found at the first placement written.
    std::optional<std::unordered_map<const scene::Node*, std::string>> placeOf_;
    const SceneForm& form_;
    files::TextOut& out_;
    std::string& text_;
    std::vector<Frame> stack_;
    MaterialNames materialNames_;
    const std::string& folder_;
    files::FileError error_;
};

// Each member brings its own separator, so nothing has to be known about the next one. On one line
// the result is { "a": 1, "b": 2 }, with the last space written when the node is closed.
void SceneWriter::BeginMember(bool& wroteMember, bool spread, int level) {
    if (wroteMember) text_ += ',';
    if (spread) {
        NewLine(level + 1);
    } else {
        text_ += ' ';
    }
    wroteMember = true;
}

// Each open node below the root is the child its parent counted last, so its position is the
// parent's nextChild - 1. With the root's nextChild at 2 and one child open, that is 1, as in
// root.children[1].
std::string SceneWriter::PlaceOfTop(int code) const {
    std::vector<std::size_t> positions;
    for (std::size_t i = 1; i < stack_.size(); ++i) positions.push_back(stack_[i - 1].nextChild - 1);
    return scene::NodePlace(positions) + "." + NodeKeyName(code);
}

// Starts a node and leaves the rest to the loop in WriteTree. A node without members is complete
// at once and pushes no frame, so the loop carries on with its parent.
void SceneWriter::Open(const scene::Node& node, int level, bool spread) {
    const NodeForm& form = form_.Of(node.Index());
    Frame frame{&node, MemberCursor(form.keys, NeededNodeKeys(node), form.extras), level, spread};
    if (frame.members.Empty()) {
        text_ += "{}";
        return;
    }
    text_ += '{';
    stack_.push_back(frame);
}

bool SceneWriter::WriteTree(const scene::Node& root, int level) {
    Open(root, level, !root.Children().empty());
    while (!stack_.empty()) {
        out_.Flush();
        Frame& frame = stack_.back();
        // Children interrupt the member walk; the cursor stays in the frame, so members that
        // follow the children are picked up again after the closing bracket.
        if (frame.inChildren) {
            if (!WriteChildStep(frame)) return false;
            continue;
        }
        int code = 0;
        const ExtraMember* extra = nullptr;
        if (!frame.members.Next(code, extra)) {
            if (frame.spread) {
                NewLine(frame.level);
                text_ += '}';
            } else {
                text_ += " }";
            }
            stack_.pop_back();
            continue;
        }
        BeginMember(frame.wroteMember, frame.spread, frame.level);
        if (extra) {
            WriteExtra(*extra);
        } else if (!WriteNodeMember(frame, code)) {
            return false;
        }
    }
    return true;
}

// Writes the next child of frame's node, or closes its children when none is left.
bool SceneWriter::WriteChildStep(Frame& frame) {
    const auto& children = frame.node->Children();
    if (frame.nextChild == children.size()) {
        if (frame.spread) NewLine(frame.level + 1);
        text_ += ']';
        frame.inChildren = false;
        return true;
    }
    if (frame.nextChild > 0) text_ += frame.spread ? "," : ", ";
    if (frame.spread) NewLine(frame.level + 2);
    const scene::Node& child = *children[frame.nextChild++];
    // A one-line node keeps its whole subtree on that line. The stack holds just the child's
    // ancestors at this point, so a child of the root sees 1.
    const bool spread = frame.spread && !child.Children().empty() && stack_.size() < kSpreadDepth;
    // Open may push onto stack_ and move its frames, so frame must not be used after this call.
    Open(child, frame.level + 2, spread);
    return true;
}

// Writes the key and, except for a non-empty list of children, the whole value. Children only get
// their opening bracket here; inChildren then makes WriteTree go through them step by step.
bool SceneWriter::WriteNodeMember(Frame& frame, int code) {
    const scene::Node& node = *frame.node;
    WriteKey(NodeKeyName(code));
    switch (code) {
        case kNodeName:
            if (!text::AppendJsonString(text_, node.Name())) return Fail(PlaceOfTop(code));
            return true;
        case kNodeObject:
            WriteObject(node);
            return true;
        case kNodeWire:
            WriteWire(node);
            return true;
        case kNodeMaterial:
            if (!node.AssignedMtl()) {
                text_ += "null";
            } else if (!text::AppendJsonString(text_, materialNames_.Of(node.AssignedMtl()))) {
                return Fail(PlaceOfTop(code));
            }
            return true;
        case kNodeRenderable:
            text_ += node.IsRenderable() ? "true" : "false";
            return true;
        case kNodeTransform:
        case kNodeMesh:
        case kNodeDrawing: return WriteDetail(node, code);
        case kNodePlacesBlock:
            // Written before the place it names may have been: a reader finds it at the end.
            if (!placeOf_) placeOf_ = scene::PlacesOfPlaced(scene_);
            text_ += '"';
            // The lookup throws when the node is not in the map, so PlacesOfPlaced has to cover
            // each node that a placesBlock points to.
            text_ += placeOf_->at(node.Detail()->placesBlock);
            text_ += '"';
            return true;
        default:
            if (node.Children().empty()) {
                text_ += "[]";
            } else {
                text_ += '[';
                frame.inChildren = true;
            }
            return true;
    }
}

void SceneWriter::WriteObject(const scene::Node& node) {
    if (!node.HasObject()) {
        text_ += "null";
        return;
    }
    const char* name = SuperClassName(node.ObjectClass());
    if (name && !form_.Of(node.Index()).objectAsNumber) {
        text_ += '"';
        text_ += name;
        text_ += '"';
    } else {
        text_ += std::to_string(node.ObjectClass());
    }
}

// Keeps the notation recorded for this node: three channels such as [255, 128, 0], or a colour
// string, with the flag set for HexLower alone.
void SceneWriter::WriteWire(const scene::Node& node) {
    const PackedColor wire = node.Wire();
    const unsigned channels[3] = {RedOf(wire), GreenOf(wire), BlueOf(wire)};
    const WireForm form = form_.Of(node.Index()).wire;
    if (form == WireForm::Array) {
        text_ += '[' + std::to_string(channels[0]) + ", " + std::to_string(channels[1]) + ", " +
                 std::to_string(channels[2]) + ']';
        return;
    }
    text::AppendColourString(text_, wire, form == WireForm::HexLower);
}

bool SceneWriter::WriteDetail(const scene::Node& node, int code) {
    // Only keys of values the node has come here.
    const scene::NodeDetail* detail = node.Detail();
    files::FileError error;
    if (code == kNodeTransform) {
        error = WriteTransform(text_, *detail->transform);
    } else if (code == kNodeMesh) {
        error = WriteMesh(text_, *detail->mesh);
    } else {
        error = WriteDrawingOrigin(text_, *detail->origin);
    }
    // An error converts to true, so Fail runs only on failure; it puts the node's place before the
    // one the value's writer gave.
    return !error || Fail(error, PlaceOfTop(code));
}

bool SceneWriter::WriteMaterials() {
    const scene::MaterialLibrary& library = scene_.Library();
    text_ += '[';
    for (std::size_t i = 0; i < library.Size(); ++i) {
        if (i > 0) text_ += ", ";
        const files::FileError error = WriteMaterialEntry(text_, library.At(i), folder_);
        if (error) return Fail(error, "materials[" + std::to_string(i) + "]");
    }
    text_ += ']';
    return true;
}

// Empty when the units were taken away after the file was read.
void SceneWriter::WriteUnits() {
    text_ += '{';
    if (scene_.Units()) text_ += std::string("\"units\": \"") + scene::UnitSymbol(*scene_.Units()) + '"';
    text_ += '}';
}

// The document goes through the same cursor as the nodes, so its key order and unknown members are
// kept too. Materials and root are needed even when the library is empty.
files::FileError SceneWriter::Write() {
    const DocumentForm& form = form_.document;
    unsigned needed = (1u << kDocMaterials) | (1u << kDocRoot);
    if (!scene_.MaterialLibraryDir().empty()) needed |= 1u << kDocMaterialLibraryDir;
    if (scene_.Units()) needed |= 1u << kDocDrawing;
    MemberCursor members(form.keys, needed, form.extras);
    bool wroteMember = false;
    int code = 0;
    const ExtraMember* extra = nullptr;
    text_ += '{';
    while (members.Next(code, extra)) {
        BeginMember(wroteMember, true, 0);
        if (extra) {
            WriteExtra(*extra);
            continue;
        }
        WriteKey(DocumentKeyName(code));
        bool written = true;
        if (code == kDocMaterialLibraryDir) {
            written = text::AppendJsonString(text_, scene_.MaterialLibraryDir()) || Fail(DocumentKeyName(code));
        } else if (code == kDocMaterials) {
            written = WriteMaterials();
        } else if (code == kDocDrawing) {
            WriteUnits();
        } else {
            // Level 1 because the root is a member of the document, whose own braces stand at
            // level 0.
            written = WriteTree(scene_.Root(), 1);
        }
        if (!written) return error_;
    }
    text_ += "\n}\n";
    out_.Flush(true);
    return error_;
}

}  // namespace

files::FileError WriteScene(const scene::Scene& scene, const SceneForm* form, files::TextOut& out,
                            const std::string& folder) {
    // Static because SceneWriter holds the form by reference; it is built on the first call and
    // then shared.
    static const SceneForm kWritersOwn;
    return SceneWriter(scene, form ? *form : kWritersOwn, out, folder).Write();
}

}  // namespace scenejson
