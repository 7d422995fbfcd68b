#pragma once
// Material names of a table that look like slips: empty, in double quotes, with spaces
// around them, with a CR or other bytes that are not printable text. The run keeps names
// exactly, so such a name only finds a library material spelt the same odd way.
#include <string>
#include <vector>

#include "tabletools/Diagnostic.h"
#include "tabletools/TableReading.h"

namespace tabletools {

std::vector<Diagnostic> DiagnoseNames(const TableReading& reading, const std::string& fileName);

// The findings about one name, added to out: each a copy of like (its table, file and
// what the name is for) with its kind, line and bytes.
void DiagnoseName(const KeptDefinition& definition, const Diagnostic& like,
                  std::vector<Diagnostic>& out);

}  // namespace tabletools
