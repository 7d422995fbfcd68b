// The scene file's structure is walked here, in one pass over its bytes, with the same
// grammar the other reader's library applies (JsonSyntax) for every value, and the
// whole text checked as UTF-8 first (simdjson): both readers take exactly the same texts.
// No index of the whole file is built, so a large file costs its bytes and its scene
// alone. Any doubt ends the read here, and ReadSceneText has its say.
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

// Nodes nested deeper are left to the other reader, which needs no stack for them.
constexpr int kDeepestNode = 200;
constexpr std::size_t kNodesBetweenPasses = 1 << 16;
// Fewer bytes than a node of the writer's own form takes.
constexpr std::size_t kBytesPerNodeAtLeast = 96;
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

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

    // Reads the document that starts at text_[at], and nothing but white space after it.
    bool Read(std::size_t at);
    // The sum of the NodeDigest of the nodes read.
    std::uint64_t NodesDigest() const { return nodesDigest_; }

private:
    // Every reader of a value below is given where the value starts and answers where
    // it ends, kNoJson when it is not one this reader takes.
    std::size_t ReadDocumentMember(int code, std::size_t at);
    std::size_t ReadMaterials(std::size_t at);
    std::size_t ReadNode(std::size_t at, scene::Node& node, std::size_t index, int depth);
    std::size_t ReadNodeMember(int code, std::size_t at, scene::Node& node, int depth);
    std::size_t ReadObject(std::size_t at, scene::Node& node);
    std::size_t ReadWire(std::size_t at, scene::Node& node);
    std::size_t ReadNodeMaterial(std::size_t at, scene::Node& node, std::size_t index, MaterialSplice& splice);
    // Gives node the library's material of this name; false when there is none.
    bool Bind(scene::Node& node, std::string_view name, std::uint32_t& named);
    std::size_t ReadChildren(std::size_t at, scene::Node& parent, int depth);
    bool BindPending();

    // The members of the object whose brace is at text_[at], in order: member(keyAt, key,
    // valueAt) reads each value; the object's end. guess(keyAt, key) may tell a key by its
    // bytes without scanning it: its end, or kNoJson to have it scanned.
    template <typename Member, typename Guess>
    std::size_t Members(std::size_t at, Member member, Guess guess);
    template <typename Member>
    std::size_t Members(std::size_t at, Member member) {
        return Members(at, member, [](std::size_t, std::string_view&) { return kNoJson; });
    }

    // The elements of the array whose bracket is at text_[at]: element(valueAt) reads each.
    template <typename Element>
    std::size_t Elements(std::size_t at, Element element);
    // A known key goes into keys, once: false for a key seen before.
    bool FileKey(int code, unsigned& seen, KeyOrder& keys);
    // An unknown key goes with its value to extras, once; the value's end.
    std::size_t ReadExtra(std::string_view key, std::size_t at, const KeyOrder& keys, ExtraMembersPtr& extras);
    std::size_t Space(std::size_t at) const {
        while (at < text_.size() && IsJsonSpace(text_[at])) ++at;
        return at;
    }
    std::size_t ReadString(std::size_t at, std::string& out);
    // The string at text_[at] as a view of its bytes, or unescaped into storage when it
    // has escapes; kNoJson when it is none, else its end.
    std::size_t ReadText(std::size_t at, std::string& storage, std::string_view& out) const;
    // The end of word when it stands at text_[at], kNoJson otherwise.
    template <std::size_t N>
    std::size_t Literal(std::size_t at, const char (&word)[N]) const {
        // A length known here lets the comparison be a load or two.
        constexpr std::size_t kLength = N - 1;
        return text_.size() - at >= kLength && std::memcmp(text_.data() + at, word, kLength) == 0 ? at + kLength
                                                                                                  : kNoJson;
    }
    // Reads the unsigned number at text_[at], at most limit; its end.
    std::size_t Unsigned(std::size_t at, unsigned long long limit, unsigned long long& value) const {
        const std::size_t end = ScanJsonNumber(text_, at);
        if (end == kNoJson || !ReadJsonUnsigned(text_.substr(at, end - at), limit, value)) return kNoJson;
        return end;
    }

    std::string_view text_;
    scene::Scene& scene_;
    SceneForm& form_;
    std::vector<MaterialSplice>& splices_;
    std::uint64_t nodesDigest_ = 0;
    const std::function<void(std::size_t)>& passed_;
    std::vector<PendingMaterial> pending_;
    bool libraryComplete_ = false;
};

template <typename Member, typename Guess>
std::size_t FastReader::Members(std::size_t at, Member member, Guess guess) {
    at = Space(at + 1);
    if (at < text_.size() && text_[at] == '}') return at + 1;
    std::string storage;
    while (true) {
        std::string_view key;
        std::size_t keyEnd = guess(at, key);
        if (keyEnd == kNoJson) keyEnd = ReadText(at, storage, key);
        if (keyEnd == kNoJson) return kNoJson;
        const std::size_t colon = Space(keyEnd);
        if (colon == text_.size() || text_[colon] != ':') return kNoJson;
        const std::size_t value = Space(colon + 1);
        if (value == text_.size()) return kNoJson;
        const std::size_t end = member(at, key, value);
        if (end == kNoJson) return kNoJson;
        at = Space(end);
        if (at == text_.size()) return kNoJson;
        if (text_[at] == '}') return at + 1;
        if (text_[at] != ',') return kNoJson;
        at = Space(at + 1);
    }
}

template <typename Element>
std::size_t FastReader::Elements(std::size_t at, Element element) {
    at = Space(at + 1);
    if (at < text_.size() && text_[at] == ']') return at + 1;
    while (true) {
        if (at == text_.size()) return kNoJson;
        const std::size_t end = element(at);
        if (end == kNoJson) return kNoJson;
        at = Space(end);
        if (at == text_.size()) return kNoJson;
        if (text_[at] == ']') return at + 1;
        if (text_[at] != ',') return kNoJson;
        at = Space(at + 1);
    }
}

bool FastReader::FileKey(int code, unsigned& seen, KeyOrder& keys) {
    if (seen & (1u << code)) return false;
    seen |= 1u << code;
    keys.Append(code);
    return true;
}

std::size_t FastReader::ReadExtra(std::string_view key, std::size_t at, const KeyOrder& keys,
                                  ExtraMembersPtr& extras) {
    std::string name(key);
    if (extras.get() && extras.get()->Has(name)) return kNoJson;
    const std::size_t end = ScanJsonValue(text_, at);
    if (end == kNoJson) return kNoJson;
    extras.GetOrCreate().members.push_back(
        ExtraMember{std::move(name), std::string(text_.substr(at, end - at)), keys.Size()});
    return end;
}

std::size_t FastReader::ReadString(std::size_t at, std::string& out) {
    std::string_view text;
    const std::size_t stop = ReadText(at, out, text);
    if (stop != kNoJson && text.data() != out.data()) out.assign(text);
    return stop;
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

bool FastReader::Read(std::size_t at) {
    DocumentForm& form = form_.document;
    form.keys = KeyOrder();
    unsigned seen = 0;
    at = Space(at);
    if (at == text_.size() || text_[at] != '{') return false;
    const std::size_t end = Members(at, [&](std::size_t, std::string_view key, std::size_t value) {
        const int code = DocumentKeyCode(key);
        if (code == 0) return ReadExtra(key, value, form.keys, form.extras);
        return FileKey(code, seen, form.keys) ? ReadDocumentMember(code, value) : kNoJson;
    });
    const unsigned needed = (1u << kDocMaterials) | (1u << kDocRoot);
    return end != kNoJson && Space(end) == text_.size() && (seen & needed) == needed && BindPending();
}

std::size_t FastReader::ReadDocumentMember(int code, std::size_t at) {
    if (code == kDocMaterialLibraryDir) {
        std::string dir;
        const std::size_t end = ReadString(at, dir);
        if (end != kNoJson) scene_.SetMaterialLibraryDir(std::move(dir));
        return end;
    }
    if (code == kDocMaterials) return text_[at] == '[' ? ReadMaterials(at) : kNoJson;
    // A drawing's units: such files come from a drawing, left to the other reader.
    if (code == kDocDrawing) return kNoJson;
    return text_[at] == '{' ? ReadNode(at, scene_.Root(), 0, 0) : kNoJson;
}

std::size_t FastReader::ReadMaterials(std::size_t at) {
    const std::size_t end = Elements(at, [&](std::size_t material) {
        std::string name;
        const std::size_t stop = ReadString(material, name);
        if (stop != kNoJson) scene_.AddMaterial(std::move(name));
        return stop;
    });
    libraryComplete_ = true;
    return end;
}

std::size_t FastReader::ReadNode(std::size_t open, scene::Node& node, std::size_t index, int depth) {
    NodeForm& form = form_.Node(node.Index());
    form.keys = KeyOrder();
    unsigned seen = 0;
    MaterialSplice splice(MaterialSplice::Kind::IntoEmpty, open + 1);
    bool placed = false;
    // The code of the key the guess below told, for the member it belongs to.
    int guessed = 0;
    const std::size_t end = Members(open, [&](std::size_t keyAt, std::string_view key, std::size_t at) {
        const int code = guessed != 0 ? guessed : NodeKeyCode(key);
        guessed = 0;
        // A new material goes where the writer of a new file puts it: before the first
        // key that comes after it, or last.
        if (!placed) splice = MaterialSplice(MaterialSplice::Kind::AfterMember, keyAt);
        if (!placed && code > kNodeMaterial) {
            splice = MaterialSplice(MaterialSplice::Kind::BeforeKey, keyAt);
            placed = true;
        }
        if (code == 0) return ReadExtra(key, at, form.keys, form.extras);
        if (!FileKey(code, seen, form.keys)) return kNoJson;
        if (code == kNodeMaterial) {
            placed = true;
            return ReadNodeMaterial(at, node, index, splice);
        }
        return ReadNodeMember(code, at, node, depth);
    }, [&](std::size_t at, std::string_view& key) {
        // Most files have their nodes' keys in the writer's order.
        const int code = kEveryNodeKey.At(form.keys.Size());
        const std::size_t end = QuotedNodeKeyEnd(text_, at, code);
        if (end != kNoJson) {
            key = text_.substr(at + 1, end - at - 2);
            guessed = code;
        }
        return end;
    });
    if (end == kNoJson) return kNoJson;
    splices_[index] = splice;
    // The node is whole: what the writer would write of it goes into the digest now,
    // while it is at hand.
    nodesDigest_ += NodeDigest(node);
    return end;
}

std::size_t FastReader::ReadNodeMember(int code, std::size_t at, scene::Node& node, int depth) {
    switch (code) {
        case kNodeName: {
            // The scene keeps a copy of the name: the file's bytes are enough here.
            std::string storage;
            std::string_view name;
            const std::size_t end = ReadText(at, storage, name);
            if (end != kNoJson) node.WithName(name);
            return end;
        }
        case kNodeObject: return ReadObject(at, node);
        case kNodeWire: return ReadWire(at, node);
        case kNodeRenderable: {
            if (const std::size_t end = Literal(at, "true"); end != kNoJson) return end;
            const std::size_t end = Literal(at, "false");
            if (end != kNoJson) node.WithRenderable(false);
            return end;
        }
        case kNodeChildren: return text_[at] == '[' ? ReadChildren(at, node, depth) : kNoJson;
        // A transform, a mesh or a drawing origin: files that carry them come from a
        // drawing and are left to the other reader, as plain files are what must be fast.
        default: return kNoJson;
    }
}

std::size_t FastReader::ReadObject(std::size_t at, scene::Node& node) {
    if (const std::size_t end = Literal(at, "null"); end != kNoJson) {
        node.WithoutObject();
        return end;
    }
    // Nearly every node of a large scene is geometry: no other string starts so.
    if (const std::size_t end = Literal(at, "\"geometry\""); end != kNoJson) {
        node.WithObject(GEOMOBJECT_CLASS_ID);
        return end;
    }
    if (text_[at] == '"') {
        std::string storage;
        std::string_view name;
        SClass_ID superClass = 0;
        const std::size_t end = ReadText(at, storage, name);
        if (end == kNoJson || !FindSuperClass(name, superClass)) return kNoJson;
        node.WithObject(superClass);
        return end;
    }
    unsigned long long superClass = 0;
    const std::size_t end = Unsigned(at, 0xFFFFFFFFu, superClass);
    if (end == kNoJson) return kNoJson;
    node.WithObject(static_cast<SClass_ID>(superClass));
    form_.Node(node.Index()).objectAsNumber = true;
    return end;
}

std::size_t FastReader::ReadWire(std::size_t at, scene::Node& node) {
    if (text_[at] == '"') {
        std::string storage;
        std::string_view text;
        PackedColor wire = 0;
        WireForm form = WireForm::HexUpper;
        // Seven bytes that read as a colour, then a quote: hex digits hold no quote or
        // escape, so they are the whole string, told without scanning it.
        constexpr std::size_t kColour = 7;
        std::size_t end = at + kColour + 2;
        if (end > text_.size() || text_[end - 1] != '"' || !ReadWireText(text_.substr(at + 1, kColour), wire, form)) {
            end = ReadText(at, storage, text);
            if (end == kNoJson || !ReadWireText(text, wire, form)) return kNoJson;
        }
        node.WithWire(wire);
        form_.Node(node.Index()).wire = form;
        return end;
    }
    if (text_[at] != '[') return kNoJson;
    unsigned long long rgb[3] = {0, 0, 0};
    std::size_t count = 0;
    const std::size_t end = Elements(at, [&](std::size_t channel) {
        return count == 3 ? kNoJson : Unsigned(channel, 255, rgb[count++]);
    });
    if (end == kNoJson || count != 3) return kNoJson;
    node.WithWire(PackColor(static_cast<int>(rgb[0]), static_cast<int>(rgb[1]), static_cast<int>(rgb[2])));
    form_.Node(node.Index()).wire = WireForm::Array;
    return end;
}

std::size_t FastReader::ReadNodeMaterial(std::size_t at, scene::Node& node, std::size_t index,
                                         MaterialSplice& splice) {
    if (at > MaterialSplice::kLargestOffset) return kNoJson;
    std::uint32_t named = 0;
    std::size_t end = Literal(at, "null");
    if (end == kNoJson) {
        std::string name;
        end = ReadString(at, name);
        if (end == kNoJson) return kNoJson;
        if (!libraryComplete_) {
            pending_.push_back(PendingMaterial{&node, index, std::move(name)});
        } else if (!Bind(node, name, named)) {
            return kNoJson;
        }
    }
    splice = MaterialSplice(MaterialSplice::Kind::Value, at, named);
    return end;
}

bool FastReader::Bind(scene::Node& node, std::string_view name, std::uint32_t& named) {
    const int position = scene_.Library().Position(name);
    if (position < 0 || static_cast<std::uint32_t>(position) >= MaterialSplice::kMostMaterials) return false;
    node.WithMaterial(&scene_.Library().At(static_cast<std::size_t>(position)));
    named = static_cast<std::uint32_t>(position) + 1;
    return true;
}

std::size_t FastReader::ReadChildren(std::size_t at, scene::Node& parent, int depth) {
    if (depth == kDeepestNode) return kNoJson;
    return Elements(at, [&](std::size_t child) {
        if (text_[child] != '{') return kNoJson;
        const std::size_t index = scene_.NodeCount();
        if (passed_ && index % kNodesBetweenPasses == 0) passed_(child);
        splices_.emplace_back();
        return ReadNode(child, scene_.AddNode(parent), index, depth + 1);
    });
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

// Every look at the text stays within it.
std::size_t FastReadPadding() { return 0; }

FastRead ReadSceneFast(std::string_view text, const std::string& folder,
                       const std::function<void(std::size_t)>& passed) {
    FastRead read;
    if (text.size() > MaterialSplice::kLargestOffset || !simdjson::validate_utf8(text.data(), text.size())) {
        return read;
    }
    const std::size_t start = text.compare(0, kByteOrderMark.size(), kByteOrderMark) == 0 ? kByteOrderMark.size() : 0;
    auto scene = std::make_unique<scene::Scene>();
    scene->SetFolder(folder);
    // Room for as many nodes as the file holds in the writer's form, at about 130 bytes
    // a node, so that the splices of a large file are not moved as they grow.
    read.splices.reserve(text.size() / kBytesPerNodeAtLeast + 1);
    read.splices.emplace_back();
    FastReader reader(text, *scene, read.form, read.splices, passed);
    if (!reader.Read(start)) {
        read.splices.clear();
        return read;
    }
    read.nodesDigest = reader.NodesDigest();
    read.scene = std::move(scene);
    return read;
}

}  // namespace scenejson
