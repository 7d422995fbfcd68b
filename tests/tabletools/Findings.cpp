/*
 * Flattens nested diagnostics into a plain list that tests can compare with ==, each followed
 * directly by its notes, one level deep.
 */
#include "Findings.h"

#include "tabletools/ReportText.h"

namespace tabletools {

namespace {

void Add(std::vector<Finding>& findings, const Diagnostic& diagnostic) {
    Diagnostic alone = diagnostic;
    // Without its notes the diagnostic formats to its own line alone; pop_back then takes off the
    // line end.
    alone.notes.clear();
    std::string text = FormatDiagnostic(alone);
    text.pop_back();
    findings.push_back({diagnostic.kind, diagnostic.line, diagnostic.bytes, text});
}

}  // namespace

std::vector<Finding> FindingsOf(const std::vector<Diagnostic>& diagnostics) {
    std::vector<Finding> findings;
    for (const Diagnostic& diagnostic : diagnostics) {
        Add(findings, diagnostic);
        for (const Diagnostic& note : diagnostic.notes) Add(findings, note);
    }
    return findings;
}

// googletest finds PrintTo through Finding's namespace, so it must stay in tabletools.
void PrintTo(const Finding& finding, std::ostream* out) {
    *out << "{kind " << static_cast<int>(finding.kind) << ", line " << finding.line << ", bytes "
         << finding.bytes.first << " to " << finding.bytes.last << ", " << finding.text << "}";
}

}  // namespace tabletools
