#include "cli/CheckCommand.h"

#include <memory>
#include <ostream>
#include <vector>

#include <CLI/CLI.hpp>

#include "cli/OutputTarget.h"
#include "cli/SceneInput.h"
#include "tabletools/ReportText.h"
#include "tabletools/TableCheck.h"

namespace cli {

void CheckCommand::Register(CLI::App& app) {
    command_ = app.add_subcommand(
        "check", "Read an ACI Material Table as a run reads it and report every problem by line");
    command_->add_option("TABLE", tablePath_, "ACI Material Table")->required();
    CLI::Option* scene =
        command_->add_option("--scene", scenePath_,
                             "Also check the table against this scene file or DXF drawing");
    AddMaterialsOption(*command_, materialsPath_)->needs(scene);
    command_
        ->add_flag("--no-strict", noStrict_,
                   "Let colours outside the palette take the nearest palette colour")
        ->needs(scene);
    command_->add_flag("--no-filter", noFilter_, "Match against the plain palette")->needs(scene);
}

int CheckCommand::Run(std::ostream& out, std::ostream& err) {
    std::vector<CommandInput> inputs{{tablePath_, "table"}};
    if (!scenePath_.empty()) inputs.push_back({scenePath_, "scene"});
    if (!materialsPath_.empty()) inputs.push_back({materialsPath_, "material library"});
    if (ToldOutputProblem(err, "check", {kStandardOutput, "standard output", "findings"}, inputs))
        return 2;
    const scenefiles::OpenRequest request{scenePath_, materialsPath_, tablePath_, !noFilter_};
    std::unique_ptr<scene::Scene> scene;
    if (!scenePath_.empty()) {
        scene = OpenCommandScene(request, err);
        if (!scene) return 2;
    }
    const bool tableGivesLibrary = scene && scenefiles::TableGivesLibrary(request);
    const tabletools::TableCheck check = tabletools::CheckTable(
        tablePath_, scene.get(), scenePath_, {!noStrict_, !noFilter_, tableGivesLibrary});
    for (const tabletools::Diagnostic& diagnostic : check.diagnostics)
        out << tabletools::FormatDiagnostic(diagnostic);
    out << tabletools::FormatCheckSummary(tablePath_, check);
    return check.errors > 0 ? 1 : 0;
}

}  // namespace cli
