/*
 * Finds the names in a table that a drawing's library cannot take: one that begins with the file's
 * byte-order mark, and names that are not UTF-8. ACI tables go through AddNotUtf8 and layer tables
 * through AddAboutName, but both test the name with any mark removed and list mark findings ahead
 * of the encoding ones. The Check functions open and read the table, then pass the reading on.
 */
#include "tabletools/LibraryNames.h"

#include <string_view>

#include "host/CFile.h"
#include "tabletools/TextEncoding.h"
#include "text/CodePages.h"
#include "text/Utf8.h"

namespace tabletools {

namespace {

// The mark stands before the first name only: the one that begins the file.
bool CarriesMark(const KeptDefinition& definition) {
    return definition.line == 1 && definition.offset == 0 && StartsWithUtf8Mark(definition.name);
}

// The view points into definition.name, so the definition must outlive it.
std::string_view WithoutMark(const KeptDefinition& definition) {
    std::string_view name = definition.name;
    if (CarriesMark(definition)) name.remove_prefix(kUtf8Mark.size());
    return name;
}

// The returned reference lets the caller add to the finding, but only until out grows again, which
// may move its elements.
Diagnostic& AddAbout(std::vector<Diagnostic>& out, DiagnosticKind kind, const std::string& tableFile,
                     const KeptDefinition& definition, int aci) {
    Diagnostic& found = out.emplace_back(Diagnosed(kind, tableFile, definition.line));
    found.bytes = definition.piece;
    found.aci = aci;
    found.text = definition.name;
    return found;
}

// Each name not UTF-8, as kind, with its Windows-1252 reading as the suggestion.
void AddNotUtf8(std::vector<Diagnostic>& out, DiagnosticKind kind, const TableReading& reading,
                const std::string& tableFile) {
    for (int aci = 0; aci < kTableSize; ++aci) {
        const auto& definition = reading.entries[static_cast<std::size_t>(aci)];
        if (!definition) continue;
        // The mark is itself valid UTF-8, so removing it does not change the test; it keeps the
        // three bytes out of the suggestion, where Windows-1252 would turn them into visible
        // characters.
        const std::string_view name = WithoutMark(*definition);
        if (text::IsUtf8(name)) continue;
        AddAbout(out, kind, tableFile, *definition, aci).suggestion = text::FromWindows1252(name);
    }
}

// The findings about one name of the library, made by finding.
template <typename Finding>
void AddAboutName(std::vector<Diagnostic>& mark, std::vector<Diagnostic>& notUtf8,
                  const KeptDefinition& definition, Finding finding) {
    // No return here: a name can carry the mark and also fail the UTF-8 test, which gives two
    // findings.
    if (CarriesMark(definition)) mark.push_back(finding(DiagnosticKind::LibraryNameWithMark));
    const std::string_view name = WithoutMark(definition);
    if (text::IsUtf8(name)) return;
    Diagnostic& found = notUtf8.emplace_back(finding(DiagnosticKind::LibraryNameNotUtf8));
    found.suggestion = text::FromWindows1252(name);
}

}  // namespace

std::vector<Diagnostic> DiagnoseLibraryNames(const LayerReading& reading, const std::string& tableFile) {
    std::vector<Diagnostic> out;
    std::vector<Diagnostic> notUtf8;
    for (std::size_t i = 0; i < reading.names.size(); ++i) {
        AddAboutName(out, notUtf8, reading.names[i],
                     [&](DiagnosticKind kind) { return LayerFinding(kind, reading, i, tableFile); });
    }
    // Kept apart until now so that the mark findings come first, as they do for an ACI table.
    out.insert(out.end(), notUtf8.begin(), notUtf8.end());
    return out;
}

std::vector<Diagnostic> CheckLayerLibraryNames(const std::string& tablePath) {
    const cfile::File file = cfile::Open(tablePath.c_str(), "rb");
    if (!file) return {};
    return DiagnoseLibraryNames(ReadLayerTableFile(file.get(), tablePath), tablePath);
}

std::vector<Diagnostic> DiagnoseLibraryNames(const TableReading& reading, const std::string& tableFile) {
    std::vector<Diagnostic> out;
    for (int aci = 0; aci < kTableSize; ++aci) {
        const auto& definition = reading.entries[static_cast<std::size_t>(aci)];
        if (definition && CarriesMark(*definition))
            AddAbout(out, DiagnosticKind::LibraryNameWithMark, tableFile, *definition, aci);
    }
    AddNotUtf8(out, DiagnosticKind::LibraryNameNotUtf8, reading, tableFile);
    return out;
}

std::vector<Diagnostic> CheckLibraryNames(const std::string& tablePath) {
    const cfile::File file = cfile::Open(tablePath.c_str(), "rb");
    if (!file) return {};
    return DiagnoseLibraryNames(ReadTableFile(file.get(), tablePath), tablePath);
}

// Only the encoding is tested here; a byte-order mark yields no finding from this function.
std::vector<Diagnostic> DiagnoseNamesNotUtf8(const TableReading& reading, const std::string& tableFile) {
    std::vector<Diagnostic> out;
    AddNotUtf8(out, DiagnosticKind::NameNotUtf8, reading, tableFile);
    return out;
}

}  // namespace tabletools
