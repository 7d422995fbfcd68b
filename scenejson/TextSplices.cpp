/*
 * Walks the JSON text of a scene file and notes, for each node, where its material value stands or
 * where a new one could be put in. SpliceWalk moves one offset, at_, through the text: Document
 * finds the root, Node numbers the nodes as it meets them, and Members and Children drive the
 * descent while other values are skipped. Nodes are matched to the scene by that numbering, so the
 * scene has to be the one read from this text; a disagreement that is noticed gives no result at
 * all.
 */
#include "scenejson/TextSplices.h"

#include "scenejson/FileForm.h"
#include "scenejson/FileNames.h"

namespace scenejson {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// A walk over JSON text that the scene reader has already taken as valid: it only needs
// to find the ends of things.
class SpliceWalk {
public:
    SpliceWalk(std::string_view text, const scene::Scene& scene) : text_(text), scene_(scene) {}

    bool Run(std::vector<MaterialSplice>& splices) {
        // Offsets count from the start of the text, a byte order mark included, so they fit the
        // bytes of the file.
        at_ = text_.compare(0, kByteOrderMark.size(), kByteOrderMark) == 0 ? kByteOrderMark.size() : 0;
        splices_.assign(scene_.NodeCount(), MaterialSplice());
        if (!Document()) return false;
        // Too many nodes in the text fail in Node; this catches too few. The caller's splices are
        // assigned only after both checks.
        if (next_ != scene_.NodeCount()) return false;
        splices = std::move(splices_);
        return true;
    }

private:
    void Blank() {
        while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\t' || text_[at_] == '\n' ||
                                      text_[at_] == '\r')) {
            ++at_;
        }
    }
    bool Is(char c) {
        Blank();
        return at_ < text_.size() && text_[at_] == c;
    }

    // A string's text; false for one with an escape, whose key the walk does not decode.
    bool Key(std::string_view& key) {
        if (!Is('"')) return false;
        const std::size_t start = ++at_;
        while (at_ < text_.size() && text_[at_] != '"') {
            if (text_[at_] == '\\') return false;
            ++at_;
        }
        if (at_ == text_.size()) return false;
        key = text_.substr(start, at_++ - start);
        // at_ is at least 1 after the increment, so the last part consumes the colon and is true;
        // the other returns that end in ++at_ work the same way.
        return Is(':') && ++at_;
    }

    // Starts on the opening quote. An escape moves on by two bytes, so an escaped quote does not
    // end the string; with a backslash as the last byte, at_ lands past the end and the final
    // comparison gives false.
    bool SkipString() {
        ++at_;
        while (at_ < text_.size() && text_[at_] != '"') at_ += text_[at_] == '\\' ? 2 : 1;
        return at_++ < text_.size();
    }

    bool SkipValue() {
        Blank();
        if (at_ >= text_.size()) return false;
        const char c = text_[at_];
        if (c == '"') return SkipString();
        if (c == '{' || c == '[') {
            const char close = c == '{' ? '}' : ']';
            ++at_;
            if (Is(close)) return ++at_;
            for (;;) {
                if (c == '{') {
                    Blank();
                    // Keys inside a skipped value may hold escapes, as they are passed over and
                    // not compared.
                    if (!SkipString() || !Is(':')) return false;
                    ++at_;
                }
                if (!SkipValue()) return false;
                if (Is(',')) {
                    ++at_;
                    continue;
                }
                return Is(close) && ++at_;
            }
        }
        while (at_ < text_.size() && text_[at_] != ',' && text_[at_] != '}' && text_[at_] != ']' &&
               text_[at_] != ' ' && text_[at_] != '\t' && text_[at_] != '\n' && text_[at_] != '\r') {
            ++at_;
        }
        return true;
    }

    // The members of an object, whose brace is at at_; each key to member, which reads the
    // value or leaves it to be skipped.
    template <typename Member>
    bool Members(Member member) {
        ++at_;
        if (Is('}')) return ++at_;
        for (;;) {
            Blank();
            const std::size_t keyAt = at_;
            std::string_view key;
            if (!Key(key)) return false;
            bool read = false;
            // A false from member ends the walk; read tells whether member has consumed the value
            // itself.
            if (!member(key, keyAt, read)) return false;
            if (!read && !SkipValue()) return false;
            if (Is(',')) {
                ++at_;
                continue;
            }
            return Is('}') && ++at_;
        }
    }

    bool Document() {
        if (!Is('{')) return false;
        return Members([this](std::string_view key, std::size_t, bool& read) {
            if (key != "root") return true;
            read = true;
            return Is('{') && Node();
        });
    }

    bool Node() {
        // Taken before the children are walked, so a parent comes ahead of its subtree: root 0,
        // its first child 1, that child's child 2, the root's second child 3.
        const std::size_t index = next_++;
        if (index >= splices_.size() || at_ + 1 > MaterialSplice::kLargestOffset) return false;
        MaterialSplice splice(MaterialSplice::Kind::IntoEmpty, at_ + 1);
        bool placed = false;
        const bool walked = Members([&](std::string_view key, std::size_t keyAt, bool& read) {
            const int code = NodeKeyCode(key);
            // A new material goes where the writer of a new file puts it: before the first
            // key that comes after it, or last.
            if (!placed) splice = MaterialSplice(MaterialSplice::Kind::AfterMember, keyAt);
            if (!placed && code > kNodeMaterial) {
                splice = MaterialSplice(MaterialSplice::Kind::BeforeKey, keyAt);
                placed = true;
            }
            // A material key overrides a place already settled by a key of higher code. read stays
            // false here, so Members skips the value after its offset is noted.
            if (code == kNodeMaterial) {
                Blank();
                std::uint32_t named = 0;
                if (at_ > MaterialSplice::kLargestOffset || !Named(index, named)) return false;
                splice = MaterialSplice(MaterialSplice::Kind::Value, at_, named);
                placed = true;
            } else if (code == kNodeChildren) {
                read = true;
                return Children();
            }
            return true;
        });
        splices_[index] = splice;
        return walked;
    }

    bool Children() {
        if (!Is('[')) return false;
        ++at_;
        if (Is(']')) return ++at_;
        for (;;) {
            if (!Is('{') || !Node()) return false;
            if (Is(',')) {
                ++at_;
                continue;
            }
            return Is(']') && ++at_;
        }
    }

    // 1 + the library position of the node's material, as the file names it; 0 for none.
    // False when the position does not lead back to the node's own material.
    bool Named(std::size_t index, std::uint32_t& named) const {
        Mtl* material = scene_.NodeAt(index).AssignedMtl();
        if (!material) return true;
        const scene::MaterialLibrary& library = scene_.Library();
        // Looked up by name and then compared by address: when two materials share a name, the one
        // the lookup does not return is refused. Position 4 gives 5, which keeps 0 free for no
        // material.
        const int position = library.Position(material->GetName());
        if (position < 0 || static_cast<std::uint32_t>(position) >= MaterialSplice::kMostMaterials ||
            &library.At(static_cast<std::size_t>(position)) != material) {
            return false;
        }
        named = static_cast<std::uint32_t>(position) + 1;
        return true;
    }

    std::string_view text_;
    const scene::Scene& scene_;
    std::size_t at_ = 0;
    std::size_t next_ = 0;
    std::vector<MaterialSplice> splices_;
};

}  // namespace

std::optional<std::vector<MaterialSplice>> FindTextSplices(std::string_view text,
                                                           const scene::Scene& scene) {
    // Bounds the offsets at once, so the walk need not test the places of keys.
    if (text.size() > MaterialSplice::kLargestOffset) return std::nullopt;
    std::vector<MaterialSplice> splices;
    if (!SpliceWalk(text, scene).Run(splices)) return std::nullopt;
    return splices;
}

}  // namespace scenejson
