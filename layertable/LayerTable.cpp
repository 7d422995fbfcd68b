/*
 * Turns the text of a layer table into ordered definitions and looks layers up in them.
 * ReadLayerTableFile opens the file and hands it to ReadLayerTable, which parses it piece by piece
 * and counts the pieces that do not parse. FirstMatch then searches the result in file order, so
 * an earlier line wins over a later one.
 */
#include "layertable/LayerTable.h"

#include <cerrno>
#include <utility>

#include "host/CFile.h"
#include "layertable/LayerPattern.h"
#include "translate/TableFile.h"

namespace layertable {

namespace table_file = translate::table_file;

std::optional<LayerDefinition> ParseLayerDefinition(std::string_view text) {
    const table_file::TabSplit split = table_file::SplitAtTab(text);
    if (!split.hasTab) return std::nullopt;
    const std::size_t end = split.rest.find_first_of("\t\n");
    // Without a second TAB or an LF, end is npos and substr takes all the rest; "WALL*", TAB,
    // "note" yields "WALL*".
    std::string_view pattern = split.rest.substr(0, end);
    // The CR of a CR LF line end; a piece cut short of its LF may end in it too.
    const bool atLineEnd = end == std::string_view::npos || split.rest[end] == '\n';
    // A CR before a second TAB is not part of a line end and stays in the pattern.
    if (atLineEnd && !pattern.empty() && pattern.back() == '\r') pattern.remove_suffix(1);
    LayerDefinition definition;
    definition.name = split.name;
    definition.pattern = pattern;
    definition.folded = FoldedCase(pattern);
    return definition;
}

std::optional<std::size_t> LayerTable::FirstMatch(std::string_view layer) const {
    const std::string folded = FoldedCase(layer);
    for (std::size_t i = 0; i < definitions_.size(); ++i) {
        if (MatchesFolded(definitions_[i].folded, folded)) return i;
    }
    return std::nullopt;
}

LayerTable ReadLayerTable(std::FILE* file) {
    LayerTable table;
    table_file::PieceReader reader(file);
    table_file::Piece piece;
    while (reader.Next(piece)) {
        std::optional<LayerDefinition> definition = ParseLayerDefinition(piece.Text());
        if (!definition) {
            ++table.readingErrors;
            continue;
        }
        definition->line = piece.line;
        definition->offset = piece.offset;
        table.Add(std::move(*definition));
    }
    return table;
}

LayerTableRead ReadLayerTableFile(const std::string& path) {
    LayerTableRead read;
    const cfile::File file = cfile::Open(path.c_str(), "rb");
    if (!file) {
        read.error = errno;
        return read;
    }
    read.opened = true;
    // Cleared so that a failed read cannot report an errno left by an earlier call; EIO stands in
    // when the failure sets none.
    errno = 0;
    read.table = ReadLayerTable(file.get());
    // What could not be read is lost: never go on as if the file had ended there.
    if (std::ferror(file.get())) read.error = errno != 0 ? errno : EIO;
    return read;
}

}  // namespace layertable
