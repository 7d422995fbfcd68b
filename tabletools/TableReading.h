#pragma once
// Reads an "ACI Material Table" with the run's own reader and notes every piece the
// run would stop at or read otherwise than its writer meant.
#include <array>
#include <cstddef>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "tabletools/Diagnostic.h"
#include "tabletools/PieceChecks.h"
#include "translate/MaterialTable.h"

namespace tabletools {

// A definition the run keeps: the first one of its number.
struct KeptDefinition {
    long line = 0;
    // Bytes of the line before the piece that holds the definition.
    std::size_t offset = 0;
    // The piece of a long line past its first that holds the definition; empty for one
    // the run reads from the start of its line.
    ByteRange piece;
    std::string name;
};

// The definitions kept, beside what the pieces show.
struct TableReading : PieceFindings {
    std::array<std::optional<KeptDefinition>, kTableSize> entries;

    int DefinedCount() const;
};

// fileName names the file in the diagnostics.
TableReading ReadTableFile(std::FILE* file, const std::string& fileName);

}  // namespace tabletools
