// simdjson finds the structure; the values the host reads are checked and unescaped by
// the same grammar the other reader's library applies (JsonSyntax), so both readers take
// exactly the same texts. Any doubt ends the read here, and ReadSceneText has its say.
#include "scenejson/FastSceneReader.h"

#include <simdjson.h>

#include <cstring>
#include <utility>

#include "scenejson/ExtraMembers.h"
#include "scenejson/FileNames.h"
#include "scenejson/JsonSyntax.h"
#include "scenejson/SceneRecord.h"

namespace scenejson {
namespace {

namespace od = simdjson::ondemand;

// Nodes nested deeper are left to the other reader, which needs no stack for them.
constexpr int kDeepestNode = 200;
constexpr std::size_t kNodesBetweenPasses = 1 << 16;
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// An array element's value; simdjson hands it out from an rvalue only.
bool TakeValue(simdjson::simdjson_result<od::value> element, od::value& value) {
    // NOLINTNEXTLINE(performance-move-const-arg): get() is declared for rvalues alone.
    return std::move(element).get(value) == simdjson::SUCCESS;
}

struct Member {
    // In the loop's own result: a copy of it costs more than the rest of a member.
    od::field* field = nullptr;
    // The key's bytes in the text, or its unescaped text in storage.
    std::string_view key;
    std::string storage;
    std::size_t keyAt = 0;
    // Where the value starts.
    std::size_t at = 0;
};

struct PendingMaterial {
    scene::Node* node;
    std::size_t index;
    std::string name;
};

class FastReader {
public:
    FastReader(std::string_view text, scene::Scene& scene, SceneForm& form, std::vector<MaterialSplice>& splices,
               const std::function<void(std::size_t)>& passed)
        : text_(text), scene_(scene), form_(form), splices_(splices), passed_(passed) {}

    bool Read(od::object document);
    // The sum of the NodeDigest of the nodes read.
    std::uint64_t NodesDigest() const { return nodesDigest_; }

private:
    bool ReadDocumentMember(int code, std::size_t at, od::value& value);
    bool ReadMaterials(od::value& value);
    bool ReadNode(od::value& value, scene::Node& node, std::size_t index, int depth);
    bool ReadNodeMember(int code, std::size_t at, od::value& value, scene::Node& node, int depth);
    bool ReadObject(std::size_t at, scene::Node& node);
    bool ReadWire(std::size_t at, od::value& value, scene::Node& node);
    bool ReadNodeMaterial(std::size_t at, scene::Node& node, std::size_t index, MaterialSplice& splice);
    // Gives node the library's material of this name; false when there is none.
    bool Bind(scene::Node& node, std::string_view name, std::uint32_t& named);
    bool ReadChildren(od::value& value, scene::Node& parent, int depth);
    bool BindPending();

    // The member's key, unescaped, where its quote stands and where its value starts.
    bool ReadMember(simdjson::simdjson_result<od::field>& result, Member& member);
    // Unknown keys (code 0) go with their values to extras, known ones into keys, once each.
    bool FileKey(Member& member, int code, unsigned& seen, KeyOrder& keys, ExtraMembersPtr& extras);
    bool ReadExtra(std::string key, std::size_t at, const KeyOrder& keys, ExtraMembersPtr& extras);
    // Where the value starts; kNoJson when simdjson found none.
    std::size_t Start(od::value& value);
    // Whether what follows the value that ends at end is its container's: a comma or close,
    // as the grammar has it. simdjson does not always look there: after a string it
    // skipped, a colon may pass for the value's end.
    bool EndsIn(std::size_t end, char close) const {
        while (end < text_.size() && IsJsonSpace(text_[end])) ++end;
        return end < text_.size() && (text_[end] == ',' || text_[end] == close);
    }
    bool ReadString(std::size_t at, std::string& out, char close = '}');
    // The string at text_[at] as a view of its bytes, or unescaped into storage when it
    // has escapes; kNoJson when it is none, else its end.
    std::size_t ReadText(std::size_t at, std::string& storage, std::string_view& out) const;
    template <std::size_t N>
    bool IsLiteral(std::size_t at, const char (&word)[N]) const {
        // A length known here lets the comparison be a load or two.
        constexpr std::size_t kLength = N - 1;
        return text_.size() - at >= kLength && std::memcmp(text_.data() + at, word, kLength) == 0 &&
               EndsIn(at + kLength, '}');
    }
    std::string_view Number(std::size_t at, char close = '}') const;

    std::string_view text_;
    scene::Scene& scene_;
    SceneForm& form_;
    std::vector<MaterialSplice>& splices_;
    std::uint64_t nodesDigest_ = 0;
    const std::function<void(std::size_t)>& passed_;
    std::vector<PendingMaterial> pending_;
    bool libraryComplete_ = false;
};

std::size_t FastReader::Start(od::value& value) {
    const std::string_view token = value.raw_json_token();
    if (token.empty()) return kNoJson;
    return static_cast<std::size_t>(token.data() - text_.data());
}

bool FastReader::ReadMember(simdjson::simdjson_result<od::field>& result, Member& member) {
    if (result.error() != simdjson::SUCCESS) return false;
    od::field&& field = std::move(result).value_unsafe();
    member.field = &field;
    member.keyAt = static_cast<std::size_t>(field.key().raw() - text_.data()) - 1;
    if (ReadText(member.keyAt, member.storage, member.key) == kNoJson) return false;
    member.at = Start(field.value());
    return member.at != kNoJson;
}

bool FastReader::FileKey(Member& member, int code, unsigned& seen, KeyOrder& keys,
                         ExtraMembersPtr& extras) {
    if (code == 0) return ReadExtra(std::string(member.key), member.at, keys, extras);
    if (seen & (1u << code)) return false;
    seen |= 1u << code;
    keys.Append(code);
    return true;
}

bool FastReader::ReadString(std::size_t at, std::string& out, char close) {
    std::string_view text;
    const std::size_t stop = ReadText(at, out, text);
    if (stop == kNoJson || !EndsIn(stop, close)) return false;
    if (text.data() != out.data()) out.assign(text);
    return true;
}

std::size_t FastReader::ReadText(std::size_t at, std::string& storage, std::string_view& out) const {
    std::size_t end = ScanPlainJsonString(text_, at);
    if (end != kNoJson) {
        out = text_.substr(at + 1, end - at - 2);
        return end;
    }
    storage.clear();
    end = ScanJsonString(text_, at, &storage);
    out = storage;
    return end;
}

std::string_view FastReader::Number(std::size_t at, char close) const {
    const std::size_t end = ScanJsonNumber(text_, at);
    if (end == kNoJson || !EndsIn(end, close)) return {};
    return text_.substr(at, end - at);
}

bool FastReader::ReadExtra(std::string key, std::size_t at, const KeyOrder& keys,
                           ExtraMembersPtr& extras) {
    if (extras.get() && extras.get()->Has(key)) return false;
    const std::size_t end = ScanJsonValue(text_, at);
    if (end == kNoJson) return false;
    // simdjson skips a value it was not asked for by counting brackets alone, so what
    // follows the value is for the grammar to check: the member's comma or the object's end.
    std::size_t next = end;
    while (next < text_.size() && IsJsonSpace(text_[next])) ++next;
    if (next >= text_.size() || (text_[next] != ',' && text_[next] != '}')) return false;
    extras.GetOrCreate().members.push_back(
        ExtraMember{std::move(key), std::string(text_.substr(at, end - at)), keys.Size()});
    return true;
}

bool FastReader::Read(od::object document) {
    DocumentForm& form = form_.document;
    form.keys = KeyOrder();
    unsigned seen = 0;
    for (auto result : document) {
        Member member;
        if (!ReadMember(result, member)) return false;
        const int code = DocumentKeyCode(member.key);
        if (!FileKey(member, code, seen, form.keys, form.extras)) return false;
        if (code != 0 && !ReadDocumentMember(code, member.at, member.field->value())) return false;
    }
    const unsigned needed = (1u << kDocMaterials) | (1u << kDocRoot);
    return (seen & needed) == needed && BindPending();
}

bool FastReader::ReadDocumentMember(int code, std::size_t at, od::value& value) {
    if (code == kDocMaterialLibraryDir) {
        std::string dir;
        if (!ReadString(at, dir)) return false;
        scene_.SetMaterialLibraryDir(std::move(dir));
        return true;
    }
    if (code == kDocMaterials) return text_[at] == '[' && ReadMaterials(value);
    // A drawing's units: such files come from a drawing, left to the other reader.
    if (code == kDocDrawing) return false;
    return text_[at] == '{' && ReadNode(value, scene_.Root(), 0, 0);
}

bool FastReader::ReadMaterials(od::value& value) {
    od::array materials;
    if (value.get_array().get(materials) != simdjson::SUCCESS) return false;
    for (auto element : materials) {
        od::value material;
        if (!TakeValue(element, material)) return false;
        std::string name;
        const std::size_t at = Start(material);
        if (at == kNoJson || !ReadString(at, name, ']')) return false;
        scene_.AddMaterial(std::move(name));
    }
    libraryComplete_ = true;
    return true;
}

bool FastReader::ReadNode(od::value& value, scene::Node& node, std::size_t index, int depth) {
    const std::size_t open = Start(value);
    od::object object;
    if (open == kNoJson || value.get_object().get(object) != simdjson::SUCCESS) return false;
    NodeForm& form = form_.Node(node.Index());
    form.keys = KeyOrder();
    unsigned seen = 0;
    MaterialSplice splice(MaterialSplice::Kind::IntoEmpty, open + 1);
    bool placed = false;
    for (auto result : object) {
        Member member;
        if (!ReadMember(result, member)) return false;
        const int code = NodeKeyCode(member.key);
        // A new material goes where the writer of a new file puts it: before the first
        // key that comes after it, or last.
        if (!placed) splice = MaterialSplice(MaterialSplice::Kind::AfterMember, member.keyAt);
        if (!placed && code > kNodeMaterial) {
            splice = MaterialSplice(MaterialSplice::Kind::BeforeKey, member.keyAt);
            placed = true;
        }
        if (!FileKey(member, code, seen, form.keys, form.extras)) return false;
        if (code == kNodeMaterial) {
            if (!ReadNodeMaterial(member.at, node, index, splice)) return false;
            placed = true;
        } else if (code != 0 && !ReadNodeMember(code, member.at, member.field->value(), node, depth)) {
            return false;
        }
    }
    splices_[index] = splice;
    // The node is whole: what the writer would write of it goes into the digest now,
    // while it is at hand.
    nodesDigest_ += NodeDigest(node);
    return true;
}

bool FastReader::ReadNodeMember(int code, std::size_t at, od::value& value, scene::Node& node, int depth) {
    switch (code) {
        case kNodeName: {
            std::string name;
            if (!ReadString(at, name)) return false;
            node.WithName(std::move(name));
            return true;
        }
        case kNodeObject: return ReadObject(at, node);
        case kNodeWire: return ReadWire(at, value, node);
        case kNodeRenderable:
            if (IsLiteral(at, "true")) return true;
            if (!IsLiteral(at, "false")) return false;
            node.WithRenderable(false);
            return true;
        case kNodeChildren: return text_[at] == '[' && ReadChildren(value, node, depth);
        // A transform, a mesh or a drawing origin: files that carry them come from a
        // drawing and are left to the other reader, as plain files are what must be fast.
        default: return false;
    }
}

bool FastReader::ReadObject(std::size_t at, scene::Node& node) {
    if (IsLiteral(at, "null")) {
        node.WithoutObject();
        return true;
    }
    if (text_[at] == '"') {
        std::string storage;
        std::string_view name;
        SClass_ID superClass = 0;
        const std::size_t end = ReadText(at, storage, name);
        if (end == kNoJson || !EndsIn(end, '}') || !FindSuperClass(name, superClass)) return false;
        node.WithObject(superClass);
        return true;
    }
    unsigned long long superClass = 0;
    if (!ReadJsonUnsigned(Number(at), 0xFFFFFFFFu, superClass)) return false;
    node.WithObject(static_cast<SClass_ID>(superClass));
    form_.Node(node.Index()).objectAsNumber = true;
    return true;
}

bool FastReader::ReadWire(std::size_t at, od::value& value, scene::Node& node) {
    if (text_[at] == '"') {
        std::string storage;
        std::string_view text;
        PackedColor wire = 0;
        WireForm form = WireForm::HexUpper;
        const std::size_t end = ReadText(at, storage, text);
        if (end == kNoJson || !EndsIn(end, '}') || !ReadWireText(text, wire, form)) return false;
        node.WithWire(wire);
        form_.Node(node.Index()).wire = form;
        return true;
    }
    od::array channels;
    if (text_[at] != '[' || value.get_array().get(channels) != simdjson::SUCCESS) return false;
    unsigned long long rgb[3] = {0, 0, 0};
    std::size_t count = 0;
    for (auto element : channels) {
        od::value channel;
        if (count == 3 || !TakeValue(element, channel)) return false;
        const std::size_t channelAt = Start(channel);
        if (channelAt == kNoJson || !ReadJsonUnsigned(Number(channelAt, ']'), 255, rgb[count++])) return false;
    }
    if (count != 3) return false;
    node.WithWire(PackColor(static_cast<int>(rgb[0]), static_cast<int>(rgb[1]), static_cast<int>(rgb[2])));
    form_.Node(node.Index()).wire = WireForm::Array;
    return true;
}

bool FastReader::ReadNodeMaterial(std::size_t at, scene::Node& node, std::size_t index, MaterialSplice& splice) {
    if (at > MaterialSplice::kLargestOffset) return false;
    std::uint32_t named = 0;
    if (!IsLiteral(at, "null")) {
        std::string name;
        if (!ReadString(at, name)) return false;
        if (!libraryComplete_) {
            pending_.push_back(PendingMaterial{&node, index, std::move(name)});
        } else if (!Bind(node, name, named)) {
            return false;
        }
    }
    splice = MaterialSplice(MaterialSplice::Kind::Value, at, named);
    return true;
}

bool FastReader::Bind(scene::Node& node, std::string_view name, std::uint32_t& named) {
    const int position = scene_.Library().Position(name);
    if (position < 0 || static_cast<std::uint32_t>(position) >= MaterialSplice::kMostMaterials) return false;
    node.WithMaterial(&scene_.Library().At(static_cast<std::size_t>(position)));
    named = static_cast<std::uint32_t>(position) + 1;
    return true;
}

bool FastReader::ReadChildren(od::value& value, scene::Node& parent, int depth) {
    od::array children;
    if (depth == kDeepestNode || value.get_array().get(children) != simdjson::SUCCESS) return false;
    for (auto element : children) {
        od::value child;
        if (!TakeValue(element, child)) return false;
        const std::size_t at = Start(child);
        if (at == kNoJson || text_[at] != '{') return false;
        const std::size_t index = scene_.NodeCount();
        if (passed_ && index % kNodesBetweenPasses == 0) passed_(at);
        splices_.emplace_back();
        if (!ReadNode(child, scene_.AddNode(parent), index, depth + 1)) return false;
    }
    return true;
}

bool FastReader::BindPending() {
    for (PendingMaterial& pending : pending_) {
        std::uint32_t named = 0;
        if (!Bind(*pending.node, pending.name, named)) return false;
        splices_[pending.index] = splices_[pending.index].Naming(named);
    }
    return true;
}

}  // namespace

std::size_t FastReadPadding() { return simdjson::SIMDJSON_PADDING; }

FastRead ReadSceneFast(std::string_view text, const std::string& folder,
                       const std::function<void(std::size_t)>& passed) {
    FastRead read;
    if (text.size() > MaterialSplice::kLargestOffset) return read;
    const std::size_t start = text.compare(0, kByteOrderMark.size(), kByteOrderMark) == 0 ? kByteOrderMark.size() : 0;
    const std::size_t length = text.size() - start;
    od::parser parser;
    od::document document;
    od::object object;
    const simdjson::padded_string_view padded(text.data() + start, length, length + FastReadPadding());
    if (parser.iterate(padded).get(document) != simdjson::SUCCESS ||
        document.get_object().get(object) != simdjson::SUCCESS) {
        return read;
    }
    auto scene = std::make_unique<scene::Scene>();
    scene->SetFolder(folder);
    read.splices.emplace_back();
    FastReader reader(text, *scene, read.form, read.splices, passed);
    if (!reader.Read(object) || document.current_location().error() != simdjson::OUT_OF_BOUNDS) {
        read.splices.clear();
        return read;
    }
    read.nodesDigest = reader.NodesDigest();
    read.scene = std::move(scene);
    return read;
}

}  // namespace scenejson
