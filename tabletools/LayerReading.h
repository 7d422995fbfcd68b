#pragma once
// Reads a Layer Material Table with the command's own reader, noting what its pieces show
// as for an ACI table, and the lines it never uses: a line whose every layer an earlier
// line matches first.
#include <cstdio>
#include <string>
#include <vector>

#include "layertable/LayerTable.h"
#include "tabletools/PieceChecks.h"
#include "tabletools/TableReading.h"

namespace tabletools {

struct LayerReading : PieceFindings {
    // As the command reads it.
    layertable::LayerTable table;
    // Per definition of the table: where its name stands, for the findings about it.
    std::vector<KeptDefinition> names;
};

// fileName names the file in the diagnostics.
LayerReading ReadLayerTableFile(std::FILE* file, const std::string& fileName);

// A finding about the definition at position i of reading: table, file and pattern set.
Diagnostic LayerFinding(DiagnosticKind kind, const LayerReading& reading, std::size_t i,
                        const std::string& fileName);

}  // namespace tabletools
