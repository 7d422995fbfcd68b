#include "scenefiles/OpenScene.h"

#include "scenefiles/LibraryFile.h"
#include "scenefiles/SceneFormat.h"
#include "scenefiles/TableLibrary.h"

namespace scenefiles {

AnySceneRead OpenScene(const OpenRequest& request) {
    AnySceneRead read = ReadAnyScene(request.scenePath, {request.filteredPalette});
    if (!read) return read;
    if (!request.materialsPath.empty()) {
        const LibraryRead library = ReadLibraryFile(request.materialsPath);
        if (!library) {
            read.scene.reset();
            read.error = library.error.Text();
            return read;
        }
        ApplyLibrary(*read.scene, library.materials);
    } else if (read.drawing && !request.tablePath.empty()) {
        TakeTableLibrary(*read.scene, request.tablePath, request.filteredPalette);
    }
    return read;
}

bool LibraryAwaitsTable(const OpenRequest& request) {
    return request.materialsPath.empty() && request.tablePath.empty() &&
           FormatOf(request.scenePath) == SceneFormat::Drawing;
}

void TakeTableLibrary(scene::Scene& scene, const std::string& tablePath, bool filteredPalette) {
    ApplyLibrary(scene, TableLibrary(tablePath, filteredPalette));
}

}  // namespace scenefiles
