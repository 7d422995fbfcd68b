#include "scenefiles/OpenScene.h"

#include "scenefiles/LibraryFile.h"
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
        ApplyLibrary(*read.scene, TableLibrary(request.tablePath, request.filteredPalette));
    }
    return read;
}

}  // namespace scenefiles
