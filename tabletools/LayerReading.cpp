/*
 * Reads a layer table piece by piece, storing each definition and checking it at once against the
 * ones before it. ReadLayerTableFile hands the pieces to LayerChecker::Define, which appends to
 * the table and to reading.names in step, so one index serves both lists. LayerFinding relies on
 * that when it builds a finding for a position.
 */
#include "tabletools/LayerReading.h"

#include <utility>

#include "layertable/LayerPattern.h"

namespace tabletools {

namespace {

using Piece = translate::table_file::Piece;
using K = DiagnosticKind;

// The empty test matters: find_first_not_of on an empty string also returns npos, which would make
// an empty pattern look like one that takes everything.
bool OnlyStars(const std::string& folded) {
    return !folded.empty() && folded.find_first_not_of('*') == std::string::npos;
}

// Whether every layer that later matches is matched by earlier: certain when earlier
// takes every name, or when later names one layer (or repeats earlier's pattern).
bool TakesAllOf(const layertable::LayerDefinition& earlier, const layertable::LayerDefinition& later) {
    if (OnlyStars(earlier.folded) || earlier.folded == later.folded) return true;
    // Two different wildcard patterns are not compared: after wall*, the line wall-1 counts as
    // taken, but wall-* does not, although wall* covers it.
    return !layertable::HasWildcards(later.folded) &&
           layertable::MatchesFolded(earlier.folded, later.folded);
}

class LayerChecker {
public:
    LayerChecker(PieceChecker& pieces, LayerReading& reading, const std::string& fileName)
        : pieces_(pieces), reading_(reading), fileName_(fileName) {}

    void Define(const Piece& piece) {
        pieces_.CheckStrayCr(piece);
        std::optional<layertable::LayerDefinition> definition =
            layertable::ParseLayerDefinition(piece.Text());
        definition->line = piece.line;
        definition->offset = piece.offset;
        const std::size_t position = reading_.table.Definitions().size();
        // The name is copied here because the next statement moves the definition into the table.
        // Both lists must have grown before LayerFinding is called for this position.
        reading_.names.push_back({piece.line, piece.offset, LaterPiece(piece), definition->name});
        reading_.table.Add(std::move(*definition));
        const layertable::LayerDefinition& added = reading_.table.Definitions().back();
        if (added.pattern.empty()) {
            reading_.diagnostics.push_back(LayerFinding(K::EmptyLayerPattern, reading_, position, fileName_));
            return;
        }
        // Only the first earlier line that takes all of this one is reported; its line goes into
        // firstLine and a note. Lines with an empty pattern are passed over.
        for (std::size_t earlier = 0; earlier < position; ++earlier) {
            const layertable::LayerDefinition& first = reading_.table.Definitions()[earlier];
            if (first.pattern.empty() || !TakesAllOf(first, added)) continue;
            Diagnostic shadowed = LayerFinding(K::LayerLineShadowed, reading_, position, fileName_);
            shadowed.firstLine = first.line;
            Diagnostic note = LayerFinding(K::FirstDefinition, reading_, earlier, fileName_);
            shadowed.notes.push_back(std::move(note));
            reading_.diagnostics.push_back(std::move(shadowed));
            return;
        }
    }

private:
    PieceChecker& pieces_;
    LayerReading& reading_;
    const std::string& fileName_;
};

}  // namespace

Diagnostic LayerFinding(DiagnosticKind kind, const LayerReading& reading, std::size_t i,
                        const std::string& fileName) {
    const KeptDefinition& name = reading.names[i];
    Diagnostic finding = Diagnosed(kind, fileName, name.line);
    finding.table = TableKind::Layer;
    finding.bytes = name.piece;
    finding.text = name.name;
    finding.pattern = reading.table.Definitions()[i].pattern;
    return finding;
}

LayerReading ReadLayerTableFile(std::FILE* file, const std::string& fileName) {
    LayerReading reading;
    PieceChecker pieces(fileName, TableKind::Layer, reading);
    LayerChecker checker(pieces, reading, fileName);
    pieces.Read(file, [&](const Piece& piece) { checker.Define(piece); });
    // Read must have finished before this copy, since the errors are collected in reading, not in
    // its table.
    reading.table.readingErrors = reading.readingErrors;
    return reading;
}

}  // namespace tabletools
