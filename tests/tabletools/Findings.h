#pragma once
// Findings as the tests compare them: each diagnostic, then its notes, in print order.
#include <ostream>
#include <string>
#include <vector>

#include "tabletools/Diagnostic.h"

namespace tabletools {

struct Finding {
    DiagnosticKind kind;
    long line;
    ByteRange bytes;
    // The printed line, without its line end.
    std::string text;

    bool operator==(const Finding& other) const {
        return kind == other.kind && line == other.line && bytes == other.bytes &&
               text == other.text;
    }
};

std::vector<Finding> FindingsOf(const std::vector<Diagnostic>& diagnostics);

void PrintTo(const Finding& finding, std::ostream* out);

}  // namespace tabletools
