#pragma once
// A table drafted from a scene: one line per ACI number that the nodes a run collects
// map to, proposing the material those nodes already carry.
#include <cstddef>
#include <string>
#include <vector>

#include "scene/Scene.h"

namespace tabletools {

// Why a name cannot be read back from a table line.
enum class Unwritable { No, HoldsTab, HoldsLineEnd, HoldsZeroByte, TooLong };

// One material name on the nodes of one ACI number.
struct MaterialUse {
    std::string name;
    // Of the first library material with this name; ties between uses go to the lower.
    std::size_t libraryPosition = 0;
    std::vector<const scene::Node*> nodes;
};

struct DraftLine {
    int aci = 0;
    // Every collected node of this number, with or without a material.
    std::vector<const scene::Node*> nodes;
    // The names these nodes carry, most nodes first.
    std::vector<MaterialUse> uses;
    // The proposal: the first use's name; empty when no node has a material or when
    // that name cannot be written.
    std::string name;
    // Why the first use's name cannot stand in a table line.
    Unwritable unwritable = Unwritable::No;
};

struct TableDraft {
    // In ascending ACI order.
    std::vector<DraftLine> lines;
    // Collected nodes whose colour strict matching finds no ACI number for.
    std::vector<const scene::Node*> unmatched;
    bool Empty() const { return lines.empty() && unmatched.empty(); }
};

TableDraft DraftTable(scene::Scene& scene, bool strict, bool filtered);

// Why name cannot be read back as the name of aci's line, if it cannot.
Unwritable WhyUnwritable(const std::string& name, int aci);

// Bytes of the table line "name<TAB>aci<LF>".
std::size_t LineLength(const std::string& name, int aci);

// "name<TAB>aci<LF>" for every line.
std::string TableText(const TableDraft& draft);

}  // namespace tabletools
