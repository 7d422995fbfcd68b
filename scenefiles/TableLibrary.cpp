/*
 * Builds lists of materials from two kinds of table, ready for ApplyLibrary. The ACI table is
 * first gathered by number and then walked in number order, so the order of its lines does not
 * show in the list; the layer table's order is kept. In both, a name counts once, and a table that
 * gives nothing makes an empty list, not an error.
 */
#include "scenefiles/TableLibrary.h"

#include <array>
#include <set>

#include "aci/AciFilter.h"
#include "host/CFile.h"
#include "layertable/LayerTable.h"
#include "translate/MaterialTable.h"
#include "translate/TableFile.h"

namespace scenefiles {
namespace {

namespace table_file = translate::table_file;

// The names of the table by ACI number, as the run keeps them.
std::array<std::string, kTableSize> DefinedNames(std::FILE* file) {
    std::array<std::string, kTableSize> names;
    // Kept apart from names because a definition may have an empty name: it still takes its
    // number, and a later line for that number is ignored.
    std::array<bool, kTableSize> defined{};
    table_file::PieceReader reader(file);
    table_file::Piece piece;
    while (reader.Next(piece)) {
        table_file::Definition definition = table_file::ParseDefinition(piece.Text());
        const int n = definition.number;
        // The range tests have to come before defined[n], which would otherwise be read outside
        // the array.
        if (!definition.hasTab || n < 0 || n >= kTableSize || defined[n]) continue;
        defined[n] = true;
        names[n] = std::move(definition.name);
    }
    return names;
}

}  // namespace

std::vector<LibraryMaterial> TableLibrary(const std::string& tablePath, bool filteredPalette) {
    cfile::File file = cfile::Open(tablePath.c_str(), "rb");
    if (!file) return {};
    const std::array<std::string, kTableSize> names = DefinedNames(file.get());
    std::vector<LibraryMaterial> materials;
    std::set<std::string> seen;
    for (int aci = 0; aci < kTableSize; ++aci) {
        const std::string& name = names[aci];
        // Numbers without a name are passed over. With "Brick" at 3 and at 7, only 3 makes an
        // entry, and its colour is the one used.
        if (name.empty() || !seen.insert(name).second) continue;
        LibraryMaterial material{name, {}};
        // ACI 0 is no colour of the palette.
        if (aci != AciFilter::kNoAci) {
            const AciFilter::PaletteEntry& entry = AciFilter::Entry(aci);
            material.look.color =
                static_cast<PackedColor>(filteredPalette ? entry.filteredPacked : entry.packed);
        }
        materials.push_back(std::move(material));
    }
    return materials;
}

std::vector<LibraryMaterial> LayerTableLibrary(const std::string& layerTablePath) {
    const layertable::LayerTableRead read = layertable::ReadLayerTableFile(layerTablePath);
    std::vector<LibraryMaterial> materials;
    std::set<std::string> seen;
    for (const layertable::LayerDefinition& definition : read.table.Definitions()) {
        // An empty name is no material, as a library file has none.
        if (definition.name.empty() || !seen.insert(definition.name).second) continue;
        materials.push_back({definition.name, {}});
    }
    return materials;
}

}  // namespace scenefiles
