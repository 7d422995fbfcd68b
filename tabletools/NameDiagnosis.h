#pragma once
// Material names of a table that look like slips: empty, with spaces around them, with a
// CR or other bytes that are not printable text. The run keeps names exactly, so such a
// name only finds a library material spelt the same odd way.
#include <string>
#include <vector>

#include "tabletools/Diagnostic.h"
#include "tabletools/TableReading.h"

namespace tabletools {

std::vector<Diagnostic> DiagnoseNames(const TableReading& reading, const std::string& fileName);

}  // namespace tabletools
