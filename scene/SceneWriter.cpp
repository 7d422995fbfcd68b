// Writes scene files without recursion. Nodes with children spread over lines down to
// a fixed depth, so a deep chain stays linear in size instead of growing with its
// indentation; deeper nodes and leaves are written on one line.
#include "scene/SceneWriter.h"

#include <cstdint>
#include <vector>

#include "scene/ExtraMembers.h"
#include "scene/FileNames.h"
#include "scene/JsonText.h"
#include "scene/ScenePlace.h"

namespace scene {
namespace {

constexpr std::size_t kSpreadDepth = 16;
const char* const kNotUtf8 = "not valid UTF-8 text";

// The keys to write: those of the file in its order, with keys the file lacked but the
// scene now needs put before the first file key that comes after them by code.
struct WrittenKeys {
    std::uint8_t codes[KeyOrder::kMaxKeys] = {};
    // Bit i: codes[i] was not in the file.
    std::uint8_t added = 0;
    // Also the position the next key takes, and so its bit in added, which has room for eight.
    std::uint8_t size = 0;

    void Add(int code, bool wasAdded) {
        if (wasAdded) added |= static_cast<std::uint8_t>(1u << size);
        codes[size++] = static_cast<std::uint8_t>(code);
    }
    bool Added(int i) const { return (added >> i) & 1u; }
};

// File keys stay even when the scene no longer needs them, so a member the file spelled out is not
// dropped. With file keys 1, 4 and needed keys 1, 2, 6, the missing ones are 2 and 6 and the
// result is 1, 2, 4, 6, with 2 and 6 marked as added.
WrittenKeys KeysToWrite(const KeyOrder& fileKeys, unsigned needed) {
    unsigned missing = needed;
    for (int i = 0, n = fileKeys.Size(); i < n; ++i) missing &= ~(1u << fileKeys.At(i));
    WrittenKeys keys;
    const auto addMissingBefore = [&](int limit) {
        for (int code = 1; code < limit; ++code) {
            if (missing & (1u << code)) {
                keys.Add(code, true);
                // Clearing the bit keeps a later, higher limit from adding the same key again.
                missing &= ~(1u << code);
            }
        }
    };
    for (int i = 0, n = fileKeys.Size(); i < n; ++i) {
        addMissingBefore(fileKeys.At(i));
        keys.Add(fileKeys.At(i), false);
    }
    // The limit lies above the key codes, so whatever is still missing goes last.
    addMissingBefore(KeyOrder::kMaxKeys * 2);
    return keys;
}

// One bit per key code, set only where the value differs from what leaving the key out stands for.
// A plain unnamed leaf gives 0.
unsigned NeededNodeKeys(const Node& node) {
    unsigned needed = 0;
    if (!node.Name().empty()) needed |= 1u << kNodeName;
    if (node.HasObject()) needed |= 1u << kNodeObject;
    if (node.Wire() != 0) needed |= 1u << kNodeWire;
    if (node.AssignedMtl()) needed |= 1u << kNodeMaterial;
    if (!node.IsRenderable()) needed |= 1u << kNodeRenderable;
    if (!node.Children().empty()) needed |= 1u << kNodeChildren;
    return needed;
}

const std::vector<ExtraMember>& MembersOf(const ExtraMembersPtr& extras) {
    // Static, because MemberCursor keeps a pointer to the list that is returned.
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
        // An unknown member comes out as soon as as many file keys are done as stood before it.
        // With file keys name and material and an unknown member whose knownKeysBefore is 1, the
        // order is name, the unknown one, material. Once the known keys run out, the remaining
        // unknown ones follow whatever their count.
        const bool keysLeft = position_ < keys_.size;
        if (extraPosition_ < extras_->size() &&
            (!keysLeft || (*extras_)[extraPosition_].knownKeysBefore <= fileKeysDone_)) {
            code = 0;
            extra = &(*extras_)[extraPosition_++];
            return true;
        }
        if (!keysLeft) return false;
        extra = nullptr;
        code = keys_.codes[position_];
        // knownKeysBefore counts keys of the file, so a key added now must not move the unknown
        // members forward.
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

// Keeps the path from the root to the node being written in stack_, in place of recursion. Each
// turn of WriteTree's loop takes the top frame one step on: a member, a child or a closing
// bracket. A failure is stored in error_ and passed up as false.
class SceneWriter {
public:
    // text_ refers to out's own buffer, which Flush empties in place, so it stays valid across
    // flushes.
    SceneWriter(const Scene& scene, TextOut& out) : scene_(scene), out_(out), text_(out.Buffer()) {}

    FileError Write();

private:
    // One open node. level is the indentation of its closing brace; its members stand one level
    // deeper and its children two. While inChildren is set, steps go to the children array and not
    // to members.
    struct Frame {
        const Node* node;
        MemberCursor members;
        int level;
        bool spread;
        bool wroteMember = false;
        bool inChildren = false;
        std::size_t nextChild = 0;
    };

    bool WriteTree(const Node& root, int level);
    void Open(const Node& node, int level, bool spread);
    bool WriteChildStep(Frame& frame);
    bool WriteNodeMember(Frame& frame, int code);
    void WriteObject(const Node& node);
    void WriteWire(const Node& node);
    bool WriteMaterials();

    void NewLine(int level) {
        text_ += '\n';
        text_.append(2 * static_cast<std::size_t>(level), ' ');
    }
    void BeginMember(bool& wroteMember, bool spread, int level);
    void WriteKey(const char* key) {
        text_ += '"';
        text_ += key;
        text_ += "\": ";
    }
    // Returns false in every case, so callers can return it directly or chain it with ||.
    bool Fail(const std::string& place) {
        error_.kind = FileErrorKind::Encoding;
        error_.place = place;
        error_.detail = kNotUtf8;
        return false;
    }
    std::string PlaceOfTop(int code) const;

    const Scene& scene_;
    TextOut& out_;
    std::string& text_;
    std::vector<Frame> stack_;
    FileError error_;
};

void SceneWriter::BeginMember(bool& wroteMember, bool spread, int level) {
    if (wroteMember) text_ += ',';
    if (spread) {
        NewLine(level + 1);
    } else {
        text_ += ' ';
    }
    wroteMember = true;
}

std::string SceneWriter::PlaceOfTop(int code) const {
    std::vector<std::size_t> positions;
    // nextChild has already moved past the child being written, hence the minus one. For the first
    // child of the root's third child, the frames above hold 3 and 1, which gives positions 2 and
    // 0.
    for (std::size_t i = 1; i < stack_.size(); ++i) positions.push_back(stack_[i - 1].nextChild - 1);
    return NodePlace(positions) + "." + NodeKeyName(code);
}

// A node with nothing to write is finished here as {} and gets no frame. Otherwise the push may
// move the stack's storage, so a Frame reference held by the caller must not be used afterwards.
void SceneWriter::Open(const Node& node, int level, bool spread) {
    const NodeForm& form = node.Form();
    Frame frame{&node, MemberCursor(form.keys, NeededNodeKeys(node), form.extras), level, spread};
    if (frame.members.Empty()) {
        text_ += "{}";
        return;
    }
    text_ += '{';
    stack_.push_back(frame);
}

bool SceneWriter::WriteTree(const Node& root, int level) {
    Open(root, level, !root.Children().empty());
    while (!stack_.empty()) {
        out_.Flush();
        Frame& frame = stack_.back();
        // An open children array has to be finished before the cursor may give the node's next
        // member.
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
            AppendJsonString(text_, extra->key);
            text_ += ": ";
            AppendJsonValue(text_, extra->value);
        } else if (!WriteNodeMember(frame, code)) {
            return false;
        }
    }
    return true;
}

// Writes the next child of frame's node, or closes its children when none is left.
bool SceneWriter::WriteChildStep(Frame& frame) {
    // With the root at level 1, its members are indented by 4 spaces, its children by 6, and the
    // closing bracket by 4 again.
    const auto& children = frame.node->Children();
    if (frame.nextChild == children.size()) {
        if (frame.spread) NewLine(frame.level + 1);
        text_ += ']';
        frame.inChildren = false;
        return true;
    }
    if (frame.nextChild > 0) text_ += frame.spread ? "," : ", ";
    if (frame.spread) NewLine(frame.level + 2);
    const Node& child = *children[frame.nextChild++];
    // The stack size is the child's depth, the root being 0, so nodes down to depth 15 can spread.
    // A node on one line keeps everything below it on that line.
    const bool spread = frame.spread && !child.Children().empty() && stack_.size() < kSpreadDepth;
    // Must stay the last use of frame, as Open can move the stack.
    Open(child, frame.level + 2, spread);
    return true;
}

bool SceneWriter::WriteNodeMember(Frame& frame, int code) {
    const Node& node = *frame.node;
    WriteKey(NodeKeyName(code));
    switch (code) {
        case kNodeName:
            if (!AppendJsonString(text_, node.Name())) return Fail(PlaceOfTop(code));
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
            } else if (!AppendJsonString(text_, node.AssignedMtl()->GetName())) {
                return Fail(PlaceOfTop(code));
            }
            return true;
        case kNodeRenderable:
            text_ += node.IsRenderable() ? "true" : "false";
            return true;
        // Only the opening bracket is written here; WriteTree sees inChildren and lets
        // WriteChildStep do the rest. An empty array appears when the file had the key but the
        // node has no children now.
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

void SceneWriter::WriteObject(const Node& node) {
    if (!node.HasObject()) {
        text_ += "null";
        return;
    }
    const char* name = SuperClassName(node.ObjectClass());
    // A class without a name can only be given as a number; one that has a name is still written
    // as a number if the file did so.
    if (name && !node.Form().objectAsNumber) {
        text_ += '"';
        text_ += name;
        text_ += '"';
    } else {
        text_ += std::to_string(node.ObjectClass());
    }
}

// Keeps the form the file used. Channels 255, 128, 0 give [255, 128, 0], "#FF8000" or "#ff8000";
// each channel makes two digits, 128 being 8 and 0.
void SceneWriter::WriteWire(const Node& node) {
    const PackedColor wire = node.Wire();
    const unsigned channels[3] = {RedOf(wire), GreenOf(wire), BlueOf(wire)};
    if (node.Form().wire == WireForm::Array) {
        text_ += '[' + std::to_string(channels[0]) + ", " + std::to_string(channels[1]) + ", " +
                 std::to_string(channels[2]) + ']';
        return;
    }
    const char* digits = node.Form().wire == WireForm::HexLower ? "0123456789abcdef" : "0123456789ABCDEF";
    text_ += "\"#";
    for (unsigned channel : channels) {
        text_ += digits[channel >> 4];
        text_ += digits[channel & 0xFu];
    }
    text_ += '"';
}

bool SceneWriter::WriteMaterials() {
    const MaterialLibrary& library = scene_.Library();
    text_ += '[';
    for (std::size_t i = 0; i < library.Size(); ++i) {
        if (i > 0) text_ += ", ";
        if (!AppendJsonString(text_, library.At(i).Name())) {
            return Fail("materials[" + std::to_string(i) + "]");
        }
    }
    text_ += ']';
    return true;
}

// The materials and the root are written even if the file lacked them, the library directory only
// when set or already a key of the file. On an error the text is left unfinished, and earlier
// parts may already have been flushed to the file.
FileError SceneWriter::Write() {
    const DocumentForm& form = scene_.Form();
    unsigned needed = (1u << kDocMaterials) | (1u << kDocRoot);
    if (!scene_.MaterialLibraryDir().empty()) needed |= 1u << kDocMaterialLibraryDir;
    MemberCursor members(form.keys, needed, form.extras);
    bool wroteMember = false;
    int code = 0;
    const ExtraMember* extra = nullptr;
    text_ += '{';
    while (members.Next(code, extra)) {
        BeginMember(wroteMember, true, 0);
        if (extra) {
            AppendJsonString(text_, extra->key);
            text_ += ": ";
            AppendJsonValue(text_, extra->value);
            continue;
        }
        WriteKey(DocumentKeyName(code));
        bool written = true;
        if (code == kDocMaterialLibraryDir) {
            // Fail runs only when the append fails, and its false then becomes the value of
            // written.
            written = AppendJsonString(text_, scene_.MaterialLibraryDir()) || Fail(DocumentKeyName(code));
        } else if (code == kDocMaterials) {
            written = WriteMaterials();
        } else {
            written = WriteTree(scene_.Root(), 1);
        }
        if (!written) return error_;
    }
    text_ += "\n}\n";
    out_.Flush(true);
    return error_;
}

}  // namespace

FileError WriteScene(const Scene& scene, TextOut& out) { return SceneWriter(scene, out).Write(); }

}  // namespace scene
