#pragma once
// A table drafted from a scene: one line per ACI number that the nodes a run collects
// map to, or per layer they lie on, proposing the material those nodes already carry.
#include <cstddef>
#include <string>
#include <vector>

#include "scene/Scene.h"

namespace tabletools {

// Why a name cannot be read back from a table line; a layer name holding * or ? would
// stand for other layers too.
enum class Unwritable { No, HoldsTab, HoldsLineEnd, HoldsZeroByte, TooLong, HoldsWildcard };

// One material name on the nodes of one ACI number.
struct MaterialUse {
    std::string name;
    // Of the first library material with this name; ties between uses go to the lower.
    std::size_t libraryPosition = 0;
    std::vector<const scene::Node*> nodes;
};

// What the nodes of one line carry, and the name proposed for them.
struct Proposal {
    // Every collected node of the line, with or without a material.
    std::vector<const scene::Node*> nodes;
    // The names these nodes carry, most nodes first.
    std::vector<MaterialUse> uses;
    // The proposal: the first use's name; empty when no node has a material or when
    // that name cannot be written.
    std::string name;
    // Why the first use's name cannot stand in a table line.
    Unwritable unwritable = Unwritable::No;
};

struct DraftLine : Proposal {
    int aci = 0;
};

struct LayerDraftLine : Proposal {
    std::string layer;
};

struct TableDraft {
    // In ascending ACI order.
    std::vector<DraftLine> lines;
    // Collected nodes whose colour strict matching finds no ACI number for.
    std::vector<const scene::Node*> unmatched;
    bool Empty() const { return lines.empty() && unmatched.empty(); }
};

struct LayerDraft {
    // In the order of the layer names, without regard to case.
    std::vector<LayerDraftLine> lines;
    // Layers whose names cannot stand as a line's pattern, and why; their nodes get no line.
    std::vector<std::pair<std::string, Unwritable>> unwritableLayers;
    // Collected nodes that lie on no layer: they did not come from a drawing.
    std::vector<const scene::Node*> withoutLayer;
    bool Empty() const { return lines.empty() && unwritableLayers.empty(); }
};

TableDraft DraftTable(scene::Scene& scene, bool strict, bool filtered);
LayerDraft DraftLayerTable(scene::Scene& scene);

// Why name cannot be read back as the name of a line beside field (an ACI number's
// digits, or a layer), if it cannot.
Unwritable WhyUnwritable(const std::string& name, const std::string& field);
Unwritable WhyUnwritable(const std::string& name, int aci);
// Why layer cannot be read back as a line's pattern, if it cannot.
Unwritable WhyLayerUnwritable(const std::string& layer);

// Bytes of the table line "name<TAB>field<LF>".
std::size_t LineLength(const std::string& name, const std::string& field);
std::size_t LineLength(const std::string& name, int aci);

// "name<TAB>aci<LF>" for every line.
std::string TableText(const TableDraft& draft);
// "name<TAB>layer<LF>" for every line.
std::string LayerTableText(const LayerDraft& draft);

}  // namespace tabletools
