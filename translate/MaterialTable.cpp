/*
 * Overwrites all 256 entries, so the table keeps no material pointer past a reset.
 */
#include "translate/MaterialTable.h"

void ResetTable(MaterialTable& table) {
    for (TableEntry& entry : table) entry = TableEntry{};
}
