#pragma once
// What a draft leaves to its reader: numbers whose nodes carry several materials,
// names that cannot be written, nodes without an ACI number and names to fill in.
#include <ostream>
#include <string>

#include "cli/TableDraft.h"

void ReportDraft(std::ostream& out, const scene::Scene& scene, const std::string& sceneFile,
                 const TableDraft& draft, bool filtered);
