#include "tabletools/NameDiagnosis.h"

namespace tabletools {

namespace {

// Bytes are counted in the line: a definition may lie in a later piece of it.
NameOddities OdditiesOf(const KeptDefinition& definition) {
    const std::string& name = definition.name;
    NameOddities oddities;
    oddities.startsWithSpace = name.front() == ' ';
    oddities.endsWithSpace = name.back() == ' ';
    const std::size_t cr = name.find('\r');
    if (cr != std::string::npos) oddities.crAt = definition.offset + cr + 1;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const auto byte = static_cast<unsigned char>(name[i]);
        if (byte == '\r' || IsPrintableByte(byte)) continue;
        oddities.unprintableAt = definition.offset + i + 1;
        oddities.unprintable = byte;
        break;
    }
    return oddities;
}

bool Any(const NameOddities& oddities) {
    return oddities.startsWithSpace || oddities.endsWithSpace || oddities.crAt != 0 ||
           oddities.unprintableAt != 0;
}

}  // namespace

std::vector<Diagnostic> DiagnoseNames(const TableReading& reading, const std::string& fileName) {
    std::vector<Diagnostic> diagnostics;
    for (int aci = 0; aci < kTableSize; ++aci) {
        const auto& definition = reading.entries[static_cast<std::size_t>(aci)];
        if (!definition) continue;
        const NameOddities oddities =
            definition->name.empty() ? NameOddities{} : OdditiesOf(*definition);
        if (!definition->name.empty() && !Any(oddities)) continue;
        Diagnostic& found = diagnostics.emplace_back(Diagnosed(
            definition->name.empty() ? DiagnosticKind::EmptyName : DiagnosticKind::OddName,
            fileName, definition->line));
        found.bytes = definition->piece;
        found.aci = aci;
        found.text = definition->name;
        found.oddities = oddities;
    }
    return diagnostics;
}

}  // namespace tabletools
