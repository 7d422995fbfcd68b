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

struct TableReading {
    std::array<std::optional<KeptDefinition>, kTableSize> entries;
    std::vector<Diagnostic> diagnostics;
    // Pieces without a TAB, as the run counts them.
    long readingErrors = 0;
    // The first bytes of the file, for what they tell about its encoding.
    std::string head;

    int DefinedCount() const;
};

// The findings about lines after which the reading stops.
constexpr std::size_t kMostFindings = 1000;

// fileName names the file in the diagnostics; the reading stops at a line that would
// come after kMostFindings findings.
TableReading ReadTableFile(std::FILE* file, const std::string& fileName);

}  // namespace tabletools
