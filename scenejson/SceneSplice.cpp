#include "scenejson/SceneSplice.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <unordered_map>
#include <vector>

#include "scenejson/JsonSyntax.h"
#include "scenejson/MaterialNames.h"
#include "text/JsonText.h"

namespace scenejson {
namespace {

constexpr std::size_t kPiece = 1 << 20;
// What is first looked at around a place: a value, a key or the space before one.
constexpr std::size_t kLook = 256;

// No end within the source.
constexpr std::uint64_t kNoEnd = std::numeric_limits<std::uint64_t>::max();


// Where the piece of JSON at offset ends, as scan finds it in the bytes from there;
// kNoEnd when it does not end within the source. The look widens until scan ends
// inside it, so a piece cut short by the look's edge is never taken for the whole.
template <typename Scan>
std::uint64_t EndOf(SpliceSource& source, std::uint64_t offset, Scan scan) {
    for (std::size_t length = kLook;; length *= 2) {
        const std::string_view bytes = source.From(offset, length);
        const std::size_t end = scan(bytes);
        if (end != kNoJson && end < bytes.size()) return offset + end;
        if (offset + bytes.size() >= source.Size() || bytes.size() < length) {
            return end == kNoJson ? kNoEnd : offset + end;
        }
    }
}

std::uint64_t StringEnd(SpliceSource& source, std::uint64_t at) {
    return EndOf(source, at, [](std::string_view bytes) { return ScanJsonString(bytes, 0); });
}

// Where the member whose key starts at keyAt ends.
std::uint64_t MemberEnd(SpliceSource& source, std::uint64_t keyAt) {
    return EndOf(source, keyAt, [](std::string_view bytes) {
        std::size_t at = ScanJsonString(bytes, 0);
        if (at == kNoJson) return kNoJson;
        while (at < bytes.size() && (IsJsonSpace(bytes[at]) || bytes[at] == ':')) ++at;
        return ScanJsonValue(bytes, at);
    });
}

std::string SpaceBefore(SpliceSource& source, std::uint64_t at) {
    for (std::uint64_t length = kLook;; length *= 2) {
        const std::uint64_t from = at > length ? at - length : 0;
        const auto wanted = static_cast<std::size_t>(at - from);
        const std::string_view bytes = source.From(from, wanted).substr(0, wanted);
        std::size_t start = bytes.size();
        while (start > 0 && IsJsonSpace(bytes[start - 1])) --start;
        if (start > 0 || from == 0 || bytes.size() < wanted) return std::string(bytes.substr(start));
    }
}

class Splicer {
public:
    Splicer(SpliceSource& source, files::TextOut& out) : source_(source), out_(out) {}

    void CopyTo(std::uint64_t end) {
        while (copied_ < end) {
            const std::uint64_t left = end - copied_;
            // The bytes the source gave last reach on past what was asked of it: most
            // copies between two places are in them already.
            if (copied_ < shownFrom_ || copied_ >= shownFrom_ + shown_.size()) {
                shown_ = source_.From(copied_, static_cast<std::size_t>(std::min<std::uint64_t>(kPiece, left)));
                shownFrom_ = copied_;
                if (shown_.empty()) {
                    // The source has said why; the copy stops short.
                    copied_ = end;
                    return;
                }
            }
            const auto skip = static_cast<std::size_t>(copied_ - shownFrom_);
            const auto take = static_cast<std::size_t>(std::min<std::uint64_t>(shown_.size() - skip, left));
            out_.Append(shown_.substr(skip, take));
            copied_ += take;
        }
    }
    void Put(const MaterialSplice& splice, std::string_view value) {
        const std::uint64_t offset = splice.Offset();
        switch (splice.GetKind()) {
            case MaterialSplice::Kind::Value: {
                CopyTo(offset);
                out_.Append(value);
                const std::uint64_t end = splice.Named() == 0 ? offset + 4 : Looked(StringEnd(source_, offset));
                copied_ = end == kNoEnd ? source_.Size() : end;
                return;
            }
            case MaterialSplice::Kind::BeforeKey:
                CopyTo(offset);
                AppendMember(value);
                out_.Append(",");
                out_.Append(Looked(SpaceBefore(source_, offset)));
                return;
            case MaterialSplice::Kind::AfterMember: {
                const std::string space = SpaceBefore(source_, offset);
                const std::uint64_t end = Looked(MemberEnd(source_, offset));
                CopyTo(end == kNoEnd ? source_.Size() : end);
                out_.Append(",");
                out_.Append(space);
                AppendMember(value);
                return;
            }
            case MaterialSplice::Kind::IntoEmpty:
                CopyTo(offset);
                AppendMember(value);
                return;
        }
    }

private:
    void AppendMember(std::string_view value) {
        out_.Append("\"material\": ");
        out_.Append(value);
    }
    // What a look into the source found; the bytes it had shown are no longer there.
    template <typename Found>
    Found Looked(Found found) {
        shown_ = {};
        return found;
    }

    SpliceSource& source_;
    files::TextOut& out_;
    std::uint64_t copied_ = 0;
    // The bytes the source gave last, from shownFrom_ on.
    std::string_view shown_;
    std::uint64_t shownFrom_ = 0;
};

// Each material's value as the writer puts it, made once.
class MaterialValues {
public:
    explicit MaterialValues(const scene::MaterialLibrary& library) : names_(library) {}
    // The value of mtl, made on first use; it stays where it is while this lives. None
    // when the name is not valid UTF-8.
    const std::string* Of(Mtl* mtl) {
        // Most nodes name one of a few hundred materials, each found here at once.
        Seen& seen = seen_[(reinterpret_cast<std::uintptr_t>(mtl) >> 4) % kSeen];
        if (seen.value && seen.mtl == mtl) return seen.value;
        const auto [made, fresh] = values_.try_emplace(mtl);
        if (fresh && !mtl) made->second = "null";
        if (fresh && mtl && !text::AppendJsonString(made->second, names_.Of(mtl))) {
            values_.erase(made);
            return nullptr;
        }
        seen = {mtl, &made->second};
        return seen.value;
    }

private:
    static constexpr std::size_t kSeen = 1024;
    struct Seen {
        Mtl* mtl = nullptr;
        const std::string* value = nullptr;
    };

    MaterialNames names_;
    std::unordered_map<Mtl*, std::string> values_;
    std::vector<Seen> seen_ = std::vector<Seen>(kSeen);
};

}  // namespace

bool MaterialChanged(const scene::Node& node, const MaterialSplice& splice, const scene::MaterialLibrary& library,
                     MaterialNames& names) {
    Mtl* mtl = node.AssignedMtl();
    if (splice.GetKind() != MaterialSplice::Kind::Value || splice.Named() == 0) return mtl != nullptr;
    if (!mtl) return true;
    // The file named a library material, found by its name: the same name is no change,
    // whichever material bears it. Material keeps the Mtl interface's non-const GetName;
    // the names table reads it only.
    Mtl* old = const_cast<scene::Material*>(&library.At(splice.Named() - 1));
    return old != mtl && names.Of(old) != names.Of(mtl);
}

void InFileOrder(std::vector<NodeIndex>& changed, const std::vector<MaterialSplice>& splices) {
    // A node's material may come after its children in the file; mostly it does not.
    const auto before = [&](NodeIndex a, NodeIndex b) { return splices[a].Offset() < splices[b].Offset(); };
    if (!std::is_sorted(changed.begin(), changed.end(), before)) std::sort(changed.begin(), changed.end(), before);
}

bool SpliceMaterials(const scene::Scene& scene, SpliceSource& source, const std::vector<MaterialSplice>& splices,
                     files::TextOut& out) {
    if (scene.NodeCount() > std::numeric_limits<NodeIndex>::max()) return false;
    MaterialNames names(scene.Library());
    std::vector<NodeIndex> changed;
    for (std::size_t i = 0; i < scene.NodeCount(); ++i) {
        if (MaterialChanged(scene.NodeAt(i), splices[i], scene.Library(), names)) {
            changed.push_back(static_cast<NodeIndex>(i));
        }
    }
    InFileOrder(changed, splices);
    return SpliceChangedMaterials(scene, source, splices, changed, out);
}

bool SpliceChangedMaterials(const scene::Scene& scene, SpliceSource& source,
                            const std::vector<MaterialSplice>& splices,
                            const std::vector<NodeIndex>& changed, files::TextOut& out) {
    MaterialValues values(scene.Library());
    // Each node is looked at once: the values to put in are taken before anything is
    // written, as a name that cannot be written must leave out empty.
    std::vector<const std::string*> put;
    put.reserve(changed.size());
    for (NodeIndex node : changed) {
        const std::string* value = values.Of(scene.NodeAt(node).AssignedMtl());
        if (!value) return false;
        put.push_back(value);
    }
    Splicer splicer(source, out);
    for (std::size_t i = 0; i < changed.size(); ++i) splicer.Put(splices[changed[i]], *put[i]);
    splicer.CopyTo(source.Size());
    out.Flush(true);
    return true;
}

bool SpliceMaterials(const scene::Scene& scene, std::string_view source,
                     const std::vector<MaterialSplice>& splices, files::TextOut& out) {
    TextSource text(source);
    return SpliceMaterials(scene, text, splices, out);
}

}  // namespace scenejson
