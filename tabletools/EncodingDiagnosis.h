#pragma once
// What the first bytes of a table tell about how it was saved: as wide text (UTF-16 or
// UTF-32), which the run cannot read at all, or with a UTF-8 byte-order mark, which the
// run reads as part of the first name.
#include <optional>
#include <string>

#include "tabletools/Diagnostic.h"

namespace tabletools {

// head: the file's first bytes (TableReading::head).
std::optional<Diagnostic> DiagnoseEncoding(const std::string& head, const std::string& fileName);

}  // namespace tabletools
