/*
 * Joins two results for one path: the check's findings and the entries the reader keeps, flattened
 * from slots indexed by ACI into a list.
 */
#include "pymodule/TableRead.h"

#include "host/CFile.h"
#include "tabletools/TableReading.h"

namespace pymodule {

TableRead ReadTable(const std::string& path) {
    TableRead read;
    read.check = tabletools::CheckTable(path, nullptr, std::string(), {});
    const cfile::File file = cfile::Open(path.c_str(), "rb");
    // The check's result is already in read, so an unopened file still returns it, with no
    // definitions.
    if (!file) return read;
    const tabletools::TableReading reading = tabletools::ReadTableFile(file.get(), path);
    read.readingErrors = reading.readingErrors;
    for (int aci = 0; aci < kTableSize; ++aci) {
        const auto& kept = reading.entries[static_cast<std::size_t>(aci)];
        if (kept) read.definitions.push_back({aci, kept->name, kept->line});
    }
    return read;
}

}  // namespace pymodule
