/*
 * Assigns each diagnostic kind its severity and builds findings from it: SeverityOf decides,
 * Diagnosed stamps the result, and the remaining fields keep their defaults for the caller to
 * fill.
 */
#include "tabletools/Diagnostic.h"

#include <utility>

namespace tabletools {

Severity SeverityOf(DiagnosticKind kind) {
    using K = DiagnosticKind;
    switch (kind) {
        case K::PieceReadAsLine:
        case K::StrayCr:
        case K::NameNotUtf8:
        case K::NumberWithoutDigits:
        case K::TextAfterNumber:
        case K::EntryZeroUnused:
        case K::EmptyName:
        case K::OddName:
        case K::NumberNotDefined:
        case K::EmptyLayerPattern:
        case K::LayerLineShadowed:
        case K::LayerPatternUnmatched:
        case K::LayerLineOutrun: return Severity::Warning;
        case K::FirstDefinition:
        case K::InexactColour:
        case K::LayersWithoutLine: return Severity::Note;
        // Kinds not listed above are errors, so a new kind added to the enum counts as an Error
        // until it gets a case here.
        default: return Severity::Error;
    }
}

Diagnostic Diagnosed(DiagnosticKind kind, std::string file, long line) {
    Diagnostic diagnostic;
    diagnostic.severity = SeverityOf(kind);
    diagnostic.kind = kind;
    diagnostic.file = std::move(file);
    diagnostic.line = line;
    return diagnostic;
}

bool IsPrintableByte(unsigned char byte) { return byte >= 0x20 && byte != 0x7F; }

}  // namespace tabletools
