#pragma once
// The names a table gives a drawing's library. They become the materials of every scene
// file and glTF written of the drawing, which hold UTF-8 text only, so each must be
// UTF-8, and the first must not begin with the byte-order mark an editor put in front of
// the file. For a table checked on its own, a name that is not UTF-8 is only a warning:
// the host reads tables in its own 8-bit character set.
#include <string>
#include <vector>

#include "tabletools/Diagnostic.h"
#include "tabletools/LayerReading.h"
#include "tabletools/TableReading.h"

namespace tabletools {

// The errors that keep reading's names out of a drawing's library.
std::vector<Diagnostic> DiagnoseLibraryNames(const TableReading& reading, const std::string& tableFile);

// DiagnoseLibraryNames of the table at tablePath; none for a file that cannot be opened,
// which the run reports itself.
std::vector<Diagnostic> CheckLibraryNames(const std::string& tablePath);

// The same of a Layer Material Table, whose names a drawing's library takes after the
// ACI table's.
std::vector<Diagnostic> DiagnoseLibraryNames(const LayerReading& reading, const std::string& tableFile);
std::vector<Diagnostic> CheckLayerLibraryNames(const std::string& tablePath);

// Warnings for the names of a table checked without a scene that are not UTF-8.
std::vector<Diagnostic> DiagnoseNamesNotUtf8(const TableReading& reading, const std::string& tableFile);

}  // namespace tabletools
