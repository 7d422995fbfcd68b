/*
 * Checks the first bytes of a table for a wide encoding, then for a UTF-8 mark, and returns at
 * most one finding.
 */
#include "tabletools/EncodingDiagnosis.h"

#include "tabletools/TextEncoding.h"

namespace tabletools {

std::optional<Diagnostic> DiagnoseEncoding(const std::string& head, const std::string& fileName) {
    const EncodingGuess guess = GuessWideEncoding(head);
    if (guess.encoding != WideEncoding::None) {
        Diagnostic wide = Diagnosed(DiagnosticKind::WideText, fileName);
        wide.wide = guess;
        return wide;
    }
    if (StartsWithUtf8Mark(head)) return Diagnosed(DiagnosticKind::ByteOrderMark, fileName, 1);
    return std::nullopt;
}

}  // namespace tabletools
