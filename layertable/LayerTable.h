#pragma once
// The Layer Material Table: material names by drawing layer, in the ACI Material Table's
// own shape. One definition per line: the material name, one TAB, a layer name or a
// pattern (LayerPattern), the line end. The file is read as the ACI table is read, in
// pieces of at most 131 bytes, and a piece without a TAB is a reading error. A pattern
// ends at a second TAB, so that a comment may follow it, or at the line end. The first
// line whose pattern matches a layer gives that layer's material.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace layertable {

struct LayerDefinition {
    // 1-based line of the file, and the bytes of the line before the piece that holds it.
    long line = 0;
    std::size_t offset = 0;
    // Every byte before the first TAB, exactly.
    std::string name;
    // As written, and folded for matching.
    std::string pattern;
    std::string folded;
};

// What a piece of a layer table defines; none for a piece without a TAB. text must be
// followed by a zero byte, as a piece's Text() is.
std::optional<LayerDefinition> ParseLayerDefinition(std::string_view text);

class LayerTable {
public:
    void Add(LayerDefinition definition) { definitions_.push_back(std::move(definition)); }
    const std::vector<LayerDefinition>& Definitions() const { return definitions_; }
    bool Empty() const { return definitions_.empty(); }

    // The position of the first definition whose pattern matches layer; none when no
    // pattern does.
    std::optional<std::size_t> FirstMatch(std::string_view layer) const;

    // Pieces without a TAB, as the ACI table's reader counts them.
    std::int64_t readingErrors = 0;

private:
    std::vector<LayerDefinition> definitions_;
};

struct LayerTableRead {
    LayerTable table;
    // errno of a failed open or read; 0 when the whole file was read.
    int error = 0;
    bool opened = false;
};

LayerTableRead ReadLayerTableFile(const std::string& path);
LayerTable ReadLayerTable(std::FILE* file);

}  // namespace layertable
