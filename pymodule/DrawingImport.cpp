/*
 * Turns one drawing into a glTF file in a fixed order: the layer table, the unit and the merge
 * name are checked, the scene is opened, the translation runs over it when there is a table, and
 * the scene is written. The host built for the run works on the very scene that is written
 * afterwards, which is how the materials reach the file. A failure on the way returns early with
 * what the result holds by then.
 */
#include "pymodule/DrawingImport.h"

#include <array>
#include <optional>
#include <sstream>

#include "cli/HeldSummary.h"
#include "cli/LayerRun.h"
#include "gltf/WriteOptions.h"
#include "pymodule/CallbackHost.h"
#include "pymodule/CallbackWindowSystem.h"
#include "scene/LengthUnit.h"
#include "scenefiles/AnyScene.h"
#include "scenefiles/OpenScene.h"

namespace pymodule {

DrawingResult ImportDrawing(const DrawingRequest& request, HostCallbacks hostCallbacks) {
    DrawingResult result;
    cli::LayerRun layers;
    if (!request.layers.empty()) {
        result.error = layers.Read(request.layers);
        if (!result.error.empty()) return result;
    }
    const std::optional<scene::LengthUnit> units = scene::UnitNamed(request.units);
    // An empty unit is no mistake, so only a named one that is not found is refused; the empty one
    // goes on as nullopt and leaves the drawing's own unit.
    if (!request.units.empty() && !units) {
        result.error = "unknown unit \"" + request.units + "\": use one of " + scene::UnitSymbols();
        return result;
    }
    const std::optional<gltf::Merge> merge = gltf::MergeNamed(request.merge);
    if (!merge) {
        result.error = "unknown merge \"" + request.merge + "\": use none, layer or material";
        return result;
    }
    scenefiles::OpenRequest open{request.drawing, request.materials, request.table,
                                 request.options.filter != 0, request.layers,
                                 request.units.empty() ? std::nullopt : units};
    // The table found beside the drawing comes back in open.tablePath, which decides below whether
    // there is a run at all.
    if (open.tablePath.empty()) open = scenefiles::WithTableBeside(open);
    scenefiles::AnySceneRead read = scenefiles::OpenScene(open);
    result.skipped = read.skipped;
    result.notes = read.notes;
    if (!read) {
        result.error = read.error.Text();
        return result;
    }
    scene::Scene& scene = *read.scene;
    for (std::size_t i = 0; i < scene.Library().Size(); ++i) {
        const scene::MaterialLook& look = scene.Library().At(i).Look();
        if (!look.texture) continue;
        // A texture without a size counts as 1 by 1 metre.
        const std::array<double, 2> size = look.size.value_or(std::array<double, 2>{1, 1});
        result.tiles.push_back({scene.Library().At(i).Name(), size[0], size[1]});
    }
    result.table = open.tablePath;
    if (!result.table.empty()) {
        // Replaces the host's own picker, so the run's open dialog gets the known path at once.
        // The reference holds because result outlives the callbacks.
        hostCallbacks.chooseTable = [&result](const std::string&) { return result.table; };
        Callbacks callbacks(std::move(hostCallbacks));
        CallbackHost host(&scene.Root(), scene.Library(), scene.ResolvedMaterialLibraryDir(),
                          callbacks);
        CallbackWindowSystem windows(callbacks);
        cli::HeldSummary summary(windows);
        // What the layer table has to say beside its questions goes where the host's notes go.
        std::ostringstream said;
        pymodule::AroundRun around;
        if (!request.layers.empty()) {
            around.before = [&](Chromabind& core) {
                return layers.Prepare(scene, core, summary, said,
                                      {request.drawing, request.materials});
            };
            around.after = [&](Chromabind& core, bool completed) {
                layers.Finish(completed, core, summary, said);
            };
        }
        result.run = RunTranslation(host, summary, callbacks, request.options, around);
        std::istringstream lines(said.str());
        for (std::string line; std::getline(lines, line);)
            if (!line.empty()) callbacks.Note(line);
        // A drawing's nodes start without materials.
        for (std::size_t i = 0; i < scene.NodeCount(); ++i)
            result.run.assigned += scene.NodeAt(i).AssignedMtl() ? 1 : 0;
        // Here written is false and error empty, so the caller tells a stopped run from a failed
        // one by looking at run.
        if (!result.run.reachedEnd || result.run.cancelled) return result;
    }
    gltf::WriteOptions gltfOptions;
    gltfOptions.merge = *merge;
    gltfOptions.smoothDegrees = request.smoothDegrees;
    const files::FileError written =
        scenefiles::WriteAnyScene(scene, request.output, nullptr, gltfOptions);
    result.error = written ? written.Text() : std::string();
    // A FileError is true when the write failed.
    result.written = !written;
    return result;
}

}  // namespace pymodule
