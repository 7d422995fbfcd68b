/*
 * Reads a scene or drawing and writes it to another file. Run settles the cheap objections first,
 * glTF options that do not fit and problems with the output, and only then opens the input. Each
 * failure is told on err and gives status 2.
 */
#include "cli/ConvertCommand.h"

#include <memory>
#include <ostream>
#include <vector>

#include <CLI/CLI.hpp>

#include "cli/OutputTarget.h"
#include "cli/ProcessEnd.h"
#include "cli/SceneInput.h"
#include "scenefiles/AnyScene.h"

namespace cli {

void ConvertCommand::Register(CLI::App& app) {
    command_ = app.add_subcommand(
        "convert", "Write a scene file or DXF drawing as a scene file (.json) or glTF (.glb, .gltf)");
    // Positionals fill in the order they are added, so IN has to come before OUT.
    command_->add_option("IN", inputPath_, "Scene file (JSON) or DXF drawing")->required();
    CheckWritable(command_->add_option("OUT", outputPath_, "FILE.json, FILE.glb or FILE.gltf"))
        ->required();
    AddMaterialsOption(*command_, materialsPath_);
    AddUnitsOption(*command_, units_);
    command_->add_flag("--no-filter", noFilter_,
                       "A drawing's wire colours from the plain palette");
    AddGltfOptions(*command_, gltf_);
}

int ConvertCommand::Run(std::ostream&, std::ostream& err) {
    if (const std::string usage = GltfOptionsUsage(gltf_, outputPath_); !usage.empty()) {
        err << "chromabind convert: " << usage << '\n';
        return 2;
    }
    std::vector<CommandInput> inputs{{inputPath_, "scene"}};
    if (!materialsPath_.empty()) inputs.push_back({materialsPath_, "material library"});
    if (ToldOutputProblem(err, "convert", {outputPath_, "OUT " + outputPath_, WrittenKind(outputPath_)},
                          inputs))
        return 2;
    scenefiles::AnySceneRead read = OpenCommandScene({inputPath_, materialsPath_, {}, !noFilter_, {}, UnitsOf(units_)}, err);
    if (!read) return 2;
    // Bound before read.scene is moved from: ownership passes to the shared pointer while the
    // scene stays at its address, so the reference still works once read.scene is null.
    const scene::Scene& scene = *read.scene;
    KeepToEnd(std::shared_ptr<const scene::Scene>(std::move(read.scene)));
    KeepToEnd(read.record);
    const std::string error = scenefiles::WriteAnyScene(scene, outputPath_, read.record.get(), gltf_.write).Text();
    if (!error.empty()) {
        err << "chromabind: " << error << '\n';
        return 2;
    }
    return 0;
}

}  // namespace cli
