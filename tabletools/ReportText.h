#pragma once
// Every text the table tools print, made from their findings: one place for the wording
// that people read and grep.
#include <string>
#include <vector>

#include "scene/Scene.h"
#include "tabletools/Diagnostic.h"
#include "tabletools/TableCheck.h"
#include "tabletools/TableDraft.h"

namespace tabletools {

// The message alone, without file, line and severity.
std::string MessageOf(const Diagnostic& diagnostic);
// "error", "warning" or "note".
const char* WordOf(Severity severity);

// "FILE:LINE: error: message" (without a line, "FILE: error: message"), one line
// each for the diagnostic and its notes, every one ending in a line end.
std::string FormatDiagnostic(const Diagnostic& diagnostic);

// The one line a translation adds after the run's question about missing materials when
// library names match some of them with a fix (NameSuggestion); empty for none. It names
// the check of tableFile against sceneFile, with materialsFile when not empty.
std::string FormatBindingHint(const std::vector<Diagnostic>& suggested,
                              const std::string& tableFile, const std::string& sceneFile,
                              const std::string& materialsFile);

// "FILE: 8 ACI numbers defined, 3 errors, 1 warning" and a line end.
std::string FormatCheckSummary(const std::string& tableFile, const TableCheck& check);

// What a draft leaves to its reader: numbers whose nodes carry several materials, names
// that cannot be written, nodes without an ACI number and names to fill in.
std::string FormatDraftReport(const scene::Scene& scene, const std::string& sceneFile,
                              const TableDraft& draft, bool filtered);

// The same for a layer table: layers whose nodes carry several materials, names and
// layers that cannot be written, nodes on no layer and names to fill in.
std::string FormatLayerDraftReport(const scene::Scene& scene, const std::string& sceneFile,
                                   const LayerDraft& draft);

}  // namespace tabletools
