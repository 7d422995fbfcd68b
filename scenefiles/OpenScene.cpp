/*
 * Opens a scene and settles where its materials come from. A library file wins for any scene;
 * without one, a drawing takes its names from the tables. Hosts can ask beforehand which case
 * applies, let WithTableBeside fill in a table path before OpenScene, or give a library to an open
 * scene with TakeChosenLibrary. Each of these routes ends in ApplyLibrary.
 */
#include "scenefiles/OpenScene.h"

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "files/Extensions.h"
#include "files/FileError.h"
#include "scenefiles/LibraryFile.h"
#include "scenefiles/SceneFormat.h"
#include "scenefiles/TableLibrary.h"

namespace scenefiles {
namespace {

// Reads errno, so it has to be called straight after the failed open, before another call changes
// it.
std::string CannotOpen(const std::string& path) {
    return files::SystemError(files::FileErrorKind::Open, errno, path).Text();
}

// The table's names; a table that gives none is most likely no table at all (the
// drawing itself, picked by mistake), and would leave the run nothing to bind.
std::string TakeChosenTable(scene::Scene& scene, const std::string& path, bool filteredPalette) {
    // This stream only tests that the file opens. TableLibrary gives an empty list for a file it
    // cannot open, which would be told below as a table without names.
    if (!std::ifstream(path, std::ios::binary)) return CannotOpen(path);
    const std::vector<LibraryMaterial> materials = TableLibrary(path, filteredPalette);
    if (materials.empty()) {
        return path + ": no material names: an ACI Material Table has a name, a tab and an "
                      "ACI number on each line";
    }
    ApplyLibrary(scene, materials);
    return std::string();
}

}  // namespace

AnySceneRead OpenScene(const OpenRequest& request) {
    AnySceneRead read = ReadAnyScene(request.scenePath, {request.filteredPalette, request.units});
    if (!read) return read;
    if (!request.materialsPath.empty()) {
        const LibraryRead library = ReadLibraryFile(request.materialsPath);
        if (!library) {
            // The scene itself was read, but a bad library fails the whole open: without the scene
            // the result's bool is false.
            read.scene.reset();
            read.error = library.error;
            return read;
        }
        ApplyLibrary(*read.scene, library.materials);
    } else if (read.drawing && (!request.tablePath.empty() || !request.layerTablePath.empty())) {
        TakeTableLibrary(*read.scene, request.tablePath, request.filteredPalette, request.layerTablePath);
    }
    return read;
}

// Goes by the path's extension alone, so it can be asked before the file is read.
bool TableGivesLibrary(const OpenRequest& request) {
    return request.materialsPath.empty() && FormatOf(request.scenePath) == SceneFormat::Drawing;
}

bool LibraryAwaitsTable(const OpenRequest& request) {
    return TableGivesLibrary(request) && request.tablePath.empty();
}

void TakeTableLibrary(scene::Scene& scene, const std::string& tablePath, bool filteredPalette,
                      const std::string& layerTablePath) {
    // The table goes first, so its new names stand before the layer table's in the library.
    if (!tablePath.empty()) ApplyLibrary(scene, TableLibrary(tablePath, filteredPalette));
    if (!layerTablePath.empty()) ApplyLibrary(scene, LayerTableLibrary(layerTablePath));
}

OpenRequest WithTableBeside(OpenRequest request) {
    if (!LibraryAwaitsTable(request)) return request;
    // Only the last extension is replaced: plans/house.dxf gives plans/house.aci.
    const std::string table = std::filesystem::path(request.scenePath).replace_extension(".aci").string();
    std::error_code error;
    if (std::filesystem::is_regular_file(table, error)) request.tablePath = table;
    return request;
}

std::string TakeChosenLibrary(scene::Scene& scene, const std::string& path, bool filteredPalette) {
    if (!files::HasExtension(path, ".json")) return TakeChosenTable(scene, path, filteredPalette);
    const LibraryRead library = ReadLibraryFile(path);
    if (!library) return library.error.Text();
    ApplyLibrary(scene, library.materials);
    return std::string();
}

}  // namespace scenefiles
