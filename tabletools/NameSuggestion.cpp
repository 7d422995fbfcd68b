/*
 * Looks for a library material whose name equals a missing table name once slips are set aside.
 * TableKey reduces the table name to a comparison form and records which fixes that took, and
 * SuggestName compares it with the library names, which are only trimmed and lower-cased.
 * SuggestForMissing and SuggestForMissingLayers run this for the entries that have no material and
 * report only names for which a match exists.
 */
#include "tabletools/NameSuggestion.h"

#include <string_view>

#include "tabletools/TextEncoding.h"
#include "text/CodePages.h"
#include "text/Utf8.h"

namespace tabletools {

namespace {

std::string_view Trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n\v\f");
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n\v\f") - first + 1);
}

// Only A to Z change, so the bytes of multi-byte UTF-8 characters stay intact, and É and é remain
// different.
std::string LowerAscii(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return lower;
}

// A spreadsheet writes a quote inside a quoted field twice.
std::string Unquoted(std::string_view quoted) {
    std::string text;
    for (std::size_t i = 1; i + 1 < quoted.size(); ++i) {
        text += quoted[i];
        if (quoted[i] == '"' && quoted[i + 1] == '"') ++i;
    }
    return text;
}

// The form in which a table name and a library name are compared; what it took to
// reach it from the table name goes into fixes.
std::string TableKey(std::string_view name, unsigned& fixes) {
    // The mark goes first because it stands before blanks and quotes and would hide both from the
    // steps below.
    if (StartsWithUtf8Mark(name)) {
        name.remove_prefix(kUtf8Mark.size());
        fixes |= kFixUtf8Mark;
    }
    std::string text(Trimmed(name));
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"') {
        // The outer copy is needed: Trimmed returns a view into the temporary from Unquoted, which
        // is gone after this statement.
        text = std::string(Trimmed(Unquoted(text)));
        fixes |= kFixQuotes;
    }
    if (!text::IsUtf8(text)) {
        text = text::FromWindows1252(text);
        fixes |= kFixWindows1252;
    }
    return LowerAscii(text);
}

}  // namespace

std::optional<Suggestion> SuggestName(const scene::MaterialLibrary& library,
                                      const std::string& name) {
    unsigned fixes = kFixNone;
    const std::string wanted = TableKey(name, fixes);
    for (std::size_t i = 0; i < library.Size(); ++i) {
        const std::string& candidate = library.At(i).Name();
        // The first match in library order wins. A table name "Oak " in quotes gives oak with
        // kFixQuotes and so finds a library name OAK; fixes says nothing about blanks around the
        // library name itself.
        if (LowerAscii(Trimmed(candidate)) == wanted) return Suggestion{candidate, fixes};
    }
    return std::nullopt;
}

std::vector<Diagnostic> SuggestForMissing(const MaterialTable& table,
                                          const scene::MaterialLibrary& library,
                                          const std::string& tableFile,
                                          const std::string& sceneFile) {
    std::vector<Diagnostic> found;
    for (const TableEntry& entry : table) {
        if (!entry.missing) continue;
        const std::optional<Suggestion> suggestion = SuggestName(library, entry.name);
        if (!suggestion) continue;
        Diagnostic& missing =
            found.emplace_back(Diagnosed(DiagnosticKind::NameNotInLibrary, tableFile));
        missing.sceneFile = sceneFile;
        missing.aci = entry.index;
        missing.text = entry.name;
        missing.suggestion = suggestion->name;
        missing.fixes = suggestion->fixes;
    }
    return found;
}

std::vector<Diagnostic> SuggestForMissingLayers(const layertable::LayerTable& table,
                                                const layertable::BoundTable& bound,
                                                const scene::MaterialLibrary& library,
                                                const std::string& tableFile,
                                                const std::string& sceneFile) {
    std::vector<Diagnostic> found;
    const std::vector<layertable::LayerDefinition>& definitions = table.Definitions();
    for (std::size_t i = 0; i < definitions.size(); ++i) {
        // The materials run parallel to the definitions, so i addresses the same line in both; an
        // entry that is set needs no suggestion.
        if (bound.materials[i]) continue;
        const std::optional<Suggestion> suggestion = SuggestName(library, definitions[i].name);
        if (!suggestion) continue;
        Diagnostic& missing =
            found.emplace_back(Diagnosed(DiagnosticKind::NameNotInLibrary, tableFile, definitions[i].line));
        missing.table = TableKind::Layer;
        missing.pattern = definitions[i].pattern;
        missing.sceneFile = sceneFile;
        missing.text = definitions[i].name;
        missing.suggestion = suggestion->name;
        missing.fixes = suggestion->fixes;
    }
    return found;
}

}  // namespace tabletools
