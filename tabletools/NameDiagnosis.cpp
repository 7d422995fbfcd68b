/*
 * Examines the kept names for signs of a slip. DiagnoseNames walks the ACI entries in number order
 * and passes each one to DiagnoseName, which can add both a quote finding and an oddity finding
 * for the same name, or a single finding for an empty one.
 */
#include "tabletools/NameDiagnosis.h"

#include <string_view>

#include "tabletools/TextEncoding.h"

namespace tabletools {

namespace {

// Bytes are counted in the line: a definition may lie in a later piece of it.
NameOddities OdditiesOf(const KeptDefinition& definition) {
    // The name must not be empty, since front and back need a byte; DiagnoseName returns before
    // this call for an empty one.
    const std::string& name = definition.name;
    NameOddities oddities;
    oddities.startsWithSpace = name.front() == ' ';
    oddities.endsWithSpace = name.back() == ' ';
    const std::size_t cr = name.find('\r');
    // Offset plus index plus 1 gives the 1-based byte in the line: offset 4 and a CR at index 5
    // give 10, and 0 stays free for none.
    if (cr != std::string::npos) oddities.crAt = definition.offset + cr + 1;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const auto byte = static_cast<unsigned char>(name[i]);
        // A CR has its own field, so the search passes over it and stops at the first other
        // unprintable byte.
        if (byte == '\r' || IsPrintableByte(byte)) continue;
        oddities.unprintableAt = definition.offset + i + 1;
        oddities.unprintable = byte;
        break;
    }
    return oddities;
}

// Quotes a spreadsheet put around a field; the first name may follow a byte-order mark.
bool IsQuoted(std::string_view name) {
    if (StartsWithUtf8Mark(name)) name.remove_prefix(kUtf8Mark.size());
    // The length test keeps a lone quote from serving as both the opening and the closing one.
    return name.size() >= 2 && name.front() == '"' && name.back() == '"';
}

bool Any(const NameOddities& oddities) {
    return oddities.startsWithSpace || oddities.endsWithSpace || oddities.crAt != 0 ||
           oddities.unprintableAt != 0;
}

}  // namespace

void DiagnoseName(const KeptDefinition& definition, const Diagnostic& like,
                  std::vector<Diagnostic>& out) {
    const auto add = [&](DiagnosticKind kind) -> Diagnostic& {
        Diagnostic& found = out.emplace_back(like);
        found.kind = kind;
        found.severity = SeverityOf(kind);
        found.line = definition.line;
        found.bytes = definition.piece;
        found.text = definition.name;
        return found;
    };
    if (IsQuoted(definition.name)) add(DiagnosticKind::QuotedName);
    if (definition.name.empty()) {
        add(DiagnosticKind::EmptyName);
        return;
    }
    const NameOddities oddities = OdditiesOf(definition);
    if (Any(oddities)) add(DiagnosticKind::OddName).oddities = oddities;
}

std::vector<Diagnostic> DiagnoseNames(const TableReading& reading, const std::string& fileName) {
    std::vector<Diagnostic> diagnostics;
    for (int aci = 0; aci < kTableSize; ++aci) {
        const auto& definition = reading.entries[static_cast<std::size_t>(aci)];
        if (!definition) continue;
        // The kind is only a placeholder; add overwrites it along with the severity.
        Diagnostic like = Diagnosed(DiagnosticKind::OddName, fileName);
        like.aci = aci;
        DiagnoseName(*definition, like, diagnostics);
    }
    return diagnostics;
}

}  // namespace tabletools
