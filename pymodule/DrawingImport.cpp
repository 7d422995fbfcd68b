#include "pymodule/DrawingImport.h"

#include "pymodule/CallbackHost.h"
#include "pymodule/CallbackWindowSystem.h"
#include "scenefiles/AnyScene.h"
#include "scenefiles/OpenScene.h"

namespace pymodule {

DrawingResult ImportDrawing(const DrawingRequest& request, HostCallbacks hostCallbacks) {
    scenefiles::OpenRequest open{request.drawing, request.materials, request.table,
                                 request.options.filter != 0};
    if (open.tablePath.empty()) open = scenefiles::WithTableBeside(open);
    scenefiles::AnySceneRead read = scenefiles::OpenScene(open);
    DrawingResult result;
    result.skipped = read.skipped;
    if (!read) {
        result.error = read.error.Text();
        return result;
    }
    scene::Scene& scene = *read.scene;
    result.table = open.tablePath;
    if (!result.table.empty()) {
        const std::string table = result.table;
        hostCallbacks.chooseTable = [table](const std::string&) { return table; };
        Callbacks callbacks(std::move(hostCallbacks));
        CallbackHost host(&scene.Root(), scene.Library(), scene.ResolvedMaterialLibraryDir(),
                          callbacks);
        CallbackWindowSystem windows(callbacks);
        result.run = RunTranslation(host, windows, callbacks, request.options);
        // A drawing's nodes start without materials.
        for (std::size_t i = 0; i < scene.NodeCount(); ++i)
            result.run.assigned += scene.NodeAt(i).AssignedMtl() ? 1 : 0;
        if (!result.run.reachedEnd || result.run.cancelled) return result;
    }
    const files::FileError written = scenefiles::WriteAnyScene(scene, request.output);
    result.error = written ? written.Text() : std::string();
    result.written = !written;
    return result;
}

}  // namespace pymodule
