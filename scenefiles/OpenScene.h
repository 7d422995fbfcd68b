#pragma once
// A scene as the hosts open it: the file read by its format, and the material library a
// drawing lacks supplied from a library file or else from the table of the run.
#include <optional>
#include <string>

#include "scenefiles/AnyScene.h"

namespace scenefiles {

struct OpenRequest {
    std::string scenePath;
    // LIBRARY.json for any scene; empty for none.
    std::string materialsPath;
    // Without a library file, a drawing takes its library from this table; empty for none.
    std::string tablePath;
    bool filteredPalette = true;
    // A Layer Material Table whose names a drawing without a library file also takes,
    // after the table's; empty for none.
    std::string layerTablePath = {};
    // Over the unit the scene says; none: the scene's own.
    std::optional<scene::LengthUnit> units = std::nullopt;
};

// As ReadAnyScene; error also tells of a library file that cannot be read.
AnySceneRead OpenScene(const OpenRequest& request);

// Whether what request opens is a drawing whose library comes from its table: one
// without a library file.
bool TableGivesLibrary(const OpenRequest& request);

// Whether what request opens is a drawing whose library is to come from a table that is
// not known yet: one with neither a library file nor a table.
bool LibraryAwaitsTable(const OpenRequest& request);

// Gives the scene of a drawing the library of tablePath (TableLibrary) and the names of
// layerTablePath, as OpenScene does for the tables it is given.
void TakeTableLibrary(scene::Scene& scene, const std::string& tablePath, bool filteredPalette,
                      const std::string& layerTablePath = {});

// request, with the table beside a drawing (house.aci beside house.dxf) as its tablePath
// when it has neither a library file nor a table and that file exists.
OpenRequest WithTableBeside(OpenRequest request);

// Gives a drawing the library of a file the user picked for it: a .json file read as a
// library file is, any other as its table. Empty when taken; otherwise the error, and the
// scene is unchanged: a file that cannot be read, a wrong library, a table of no names.
std::string TakeChosenLibrary(scene::Scene& scene, const std::string& path, bool filteredPalette);

}  // namespace scenefiles
