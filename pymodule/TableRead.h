#pragma once
// A table file as the run reads it, with every finding the check makes about it.
#include <string>
#include <vector>

#include "tabletools/TableCheck.h"

namespace pymodule {

// A definition the run keeps: the first one of its number.
struct TableDefinition {
    int aci = 0;
    std::string name;
    long line = 0;
};

struct TableRead {
    // In ascending ACI order.
    std::vector<TableDefinition> definitions;
    // Pieces without a TAB, as the run counts them for its question.
    long readingErrors = 0;
    tabletools::TableCheck check;
};

TableRead ReadTable(const std::string& path);

}  // namespace pymodule
