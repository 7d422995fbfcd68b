#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "files/TextOut.h"
#include "scene/Scene.h"
#include "scenejson/MaterialNames.h"
#include "scenejson/MaterialSplice.h"

namespace scenejson {

// The bytes of the file a scene was read from, as a splice takes them: mostly in order,
// a window at a time, so that a file of any size costs a bounded buffer.
class SpliceSource {
public:
    virtual ~SpliceSource() = default;
    virtual std::uint64_t Size() const = 0;
    // The bytes from offset from on: at least length of them, fewer only where the source
    // ends or can no longer be read. The view lasts until the next call.
    virtual std::string_view From(std::uint64_t from, std::size_t length) = 0;
};

// A source that is all in memory.
class TextSource final : public SpliceSource {
public:
    explicit TextSource(std::string_view text) : text_(text) {}
    std::uint64_t Size() const override { return text_.size(); }
    std::string_view From(std::uint64_t from, std::size_t) override {
        return text_.substr(static_cast<std::size_t>(std::min<std::uint64_t>(from, text_.size())));
    }

private:
    std::string_view text_;
};

// Writes the bytes of source, the file scene was read from, to out, with the materials
// that changed since put in: a "material" value replaced, or a member added in the
// writer's form where a node had none. splices as ReadSceneFast found them. False, with
// nothing written, when a name to put in is not valid UTF-8 (the writer of a new file
// then says where). A source that fails to give its bytes leaves out short.
// A node by its place in the scene's node order.
using NodeIndex = std::uint32_t;

// Whether the node's material is not the one its file names where splice stands.
bool MaterialChanged(const scene::Node& node, const MaterialSplice& splice, const scene::MaterialLibrary& library,
                     MaterialNames& names);
// Puts changed, the nodes whose materials changed, in the order of their places in the file.
void InFileOrder(std::vector<NodeIndex>& changed, const std::vector<MaterialSplice>& splices);

// As SpliceMaterials, for the nodes of changed alone, in file order (InFileOrder).
bool SpliceChangedMaterials(const scene::Scene& scene, SpliceSource& source,
                            const std::vector<MaterialSplice>& splices,
                            const std::vector<NodeIndex>& changed, files::TextOut& out);

bool SpliceMaterials(const scene::Scene& scene, SpliceSource& source, const std::vector<MaterialSplice>& splices,
                     files::TextOut& out);
bool SpliceMaterials(const scene::Scene& scene, std::string_view source,
                     const std::vector<MaterialSplice>& splices, files::TextOut& out);

}  // namespace scenejson
