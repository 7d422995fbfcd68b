/*
 * Writes a scene back by copying its source text and putting in just the material values that
 * differ. SpliceMaterials first finds the changed nodes, sorts them by place and tests that each
 * new name can be written as JSON, all before out is touched. A Splicer then goes through source
 * once from front to back: for each change it copies up to the place and appends the new text, and
 * a last CopyTo brings the rest. splices must hold one entry per node, in node order, with offsets
 * into this same source.
 */
#include "scene/SceneSplice.h"

#include <algorithm>
#include <string>

#include "scene/JsonSyntax.h"
#include "scene/JsonText.h"
#include "scene/MaterialNames.h"

namespace scene {
namespace {

// Equals the size at which TextOut::Flush writes to a file, so each full piece goes out at once.
constexpr std::size_t kPiece = 1 << 20;

// Whether the node's material is not the one its file names.
bool Changed(const Node& node, const MaterialSplice& splice, std::string_view source, MaterialNames& names) {
    Mtl* mtl = node.AssignedMtl();
    // Any other kind means the file has no material value for this node, so only a material
    // assigned now is a change.
    if (splice.GetKind() != MaterialSplice::Kind::Value) return mtl != nullptr;
    const std::string_view old = source.substr(splice.Offset(), splice.Length());
    if (old == "null") return mtl != nullptr;
    if (!mtl) return true;
    std::string oldName;
    ScanJsonString(old, 0, &oldName);
    return oldName != names.Of(mtl);
}

// The nodes whose materials changed, in the order of their places in the file.
std::vector<std::size_t> ChangedNodes(const Scene& scene, std::string_view source,
                                      const std::vector<MaterialSplice>& splices, MaterialNames& names) {
    std::vector<std::size_t> changed;
    for (std::size_t i = 0; i < scene.NodeCount(); ++i) {
        if (Changed(scene.NodeAt(i), splices[i], source, names)) changed.push_back(i);
    }
    // A node's material may come after its children in the file.
    std::sort(changed.begin(), changed.end(),
              [&](std::size_t a, std::size_t b) { return splices[a].Offset() < splices[b].Offset(); });
    return changed;
}

std::string_view SpaceBefore(std::string_view source, std::size_t at) {
    std::size_t start = at;
    while (start > 0 && IsJsonSpace(source[start - 1])) --start;
    return source.substr(start, at - start);
}

// Where the member whose key starts at keyAt ends.
std::size_t MemberEnd(std::string_view source, std::size_t keyAt) {
    std::size_t at = ScanJsonString(source, keyAt);
    while (IsJsonSpace(source[at]) || source[at] == ':') ++at;
    return ScanJsonValue(source, at);
}

// Moves forward only: copied_ is how far source has been dealt with, so Put needs its splices in
// rising offset order.
class Splicer {
public:
    Splicer(std::string_view source, TextOut& out, const std::function<void(std::size_t)>& passed)
        : source_(source), out_(out), passed_(passed) {}

    void CopyTo(std::size_t end) {
        while (copied_ < end) {
            const std::size_t piece = std::min(kPiece, end - copied_);
            out_.Buffer().append(source_, copied_, piece);
            copied_ += piece;
            out_.Flush();
            if (passed_) passed_(copied_);
        }
    }
    void Put(const MaterialSplice& splice, std::string_view value) {
        std::string& text = out_.Buffer();
        const auto offset = static_cast<std::size_t>(splice.Offset());
        switch (splice.GetKind()) {
            case MaterialSplice::Kind::Value:
                CopyTo(offset);
                text += value;
                // Counting the old value as copied is what leaves it out of the output.
                copied_ = offset + splice.Length();
                return;
            case MaterialSplice::Kind::BeforeKey:
                // If a line break and four spaces stand before the key, they now precede the new
                // member, and SpaceBefore repeats them after the comma for the old key.
                CopyTo(offset);
                AppendMember(value);
                text += ',';
                text += SpaceBefore(source_, offset);
                return;
            case MaterialSplice::Kind::AfterMember:
                // With { "name": "a" } and the offset at "name", the result is { "name": "a",
                // "material": "M" }.
                CopyTo(MemberEnd(source_, offset));
                text += ',';
                text += SpaceBefore(source_, offset);
                AppendMember(value);
                return;
            case MaterialSplice::Kind::IntoEmpty:
                CopyTo(offset);
                AppendMember(value);
                return;
        }
    }

private:
    void AppendMember(std::string_view value) {
        out_.Buffer() += "\"material\": ";
        out_.Buffer() += value;
    }

    std::string_view source_;
    TextOut& out_;
    const std::function<void(std::size_t)>& passed_;
    std::size_t copied_ = 0;
};

bool MaterialValue(Mtl* mtl, MaterialNames& names, std::string& value) {
    value.clear();
    if (!mtl) {
        value = "null";
        return true;
    }
    return AppendJsonString(value, names.Of(mtl));
}

}  // namespace

bool SpliceMaterials(const Scene& scene, std::string_view source, const std::vector<MaterialSplice>& splices,
                     TextOut& out, const std::function<void(std::size_t)>& passed) {
    MaterialNames names(scene.Library());
    const std::vector<std::size_t> changed = ChangedNodes(scene, source, splices, names);
    std::string value;
    Mtl* checked = nullptr;
    // A bad name must be found before the first byte is written, so that false leaves out
    // untouched. Neighbours with the same material are tested once: A, A, B takes two tests.
    for (std::size_t node : changed) {
        Mtl* mtl = scene.NodeAt(node).AssignedMtl();
        if (mtl == checked) continue;
        if (!MaterialValue(mtl, names, value)) return false;
        checked = mtl;
    }
    Splicer splicer(source, out, passed);
    for (std::size_t node : changed) {
        MaterialValue(scene.NodeAt(node).AssignedMtl(), names, value);
        splicer.Put(splices[node], value);
    }
    splicer.CopyTo(source.size());
    out.Flush(true);
    return true;
}

}  // namespace scene
