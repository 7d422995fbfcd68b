/*
 * Turns the names a table reading kept into warnings, in order of ACI number and at most one per
 * entry. DiagnoseNames reports an empty name by itself; for the others OdditiesOf collects what is
 * strange and Joined makes one sentence of it. The reading is not changed.
 */
#include "cli/NameDiagnosis.h"

#include <cstdio>

namespace {

// Counts from 1, while offset and index count from 0: offset 0 and index 4 give "byte 5".
std::string ByteOf(const KeptDefinition& definition, std::size_t index) {
    return "byte " + std::to_string(definition.offset + index + 1);
}

std::vector<std::string> OdditiesOf(const KeptDefinition& definition) {
    const std::string& name = definition.name;
    std::vector<std::string> oddities;
    // front() and back() need a name that is not empty, which DiagnoseNames makes sure of before
    // the call. A name of one space gets both texts.
    if (name.front() == ' ') oddities.emplace_back("starts with a space");
    if (name.back() == ' ') oddities.emplace_back("ends with a space");
    const std::size_t cr = name.find('\r');
    if (cr != std::string::npos)
        oddities.push_back("holds a CR at " + ByteOf(definition, cr) + ", not at the line end");
    for (std::size_t i = 0; i < name.size(); ++i) {
        // Without the unsigned cast a byte above 0x7F could turn negative and print as more than
        // two hex digits.
        const auto byte = static_cast<unsigned char>(name[i]);
        if (byte == '\r' || IsPrintableByte(byte)) continue;
        char hex[8];
        std::snprintf(hex, sizeof hex, "0x%02X", byte);
        oddities.push_back("holds byte " + std::string(hex) + " at " + ByteOf(definition, i) +
                           ", which is not printable text");
        // One unprintable byte is enough for the warning, so a name full of them still gives a
        // short message.
        break;
    }
    return oddities;
}

std::string Joined(const std::vector<std::string>& parts) {
    std::string text;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        // Three parts read "a, b and c", two read "a and b".
        if (i > 0) text += i + 1 == parts.size() ? " and " : ", ";
        text += parts[i];
    }
    return text;
}

}  // namespace

std::vector<Diagnostic> DiagnoseNames(const TableReading& reading, const std::string& fileName) {
    std::vector<Diagnostic> diagnostics;
    for (int aci = 0; aci < kTableSize; ++aci) {
        const auto& definition = reading.entries[static_cast<std::size_t>(aci)];
        if (!definition) continue;
        const std::string number = std::to_string(aci);
        if (definition->name.empty()) {
            diagnostics.push_back(
                {Severity::Warning,
                 fileName,
                 definition->line,
                 definition->where + "ACI " + number + " has an empty material name",
                 {}});
            continue;
        }
        const std::vector<std::string> oddities = OdditiesOf(*definition);
        if (oddities.empty()) continue;
        diagnostics.push_back({Severity::Warning,
                               fileName,
                               definition->line,
                               definition->where + "material name " + Quoted(definition->name) +
                                   " of ACI " + number + " " + Joined(oddities),
                               {}});
    }
    return diagnostics;
}
