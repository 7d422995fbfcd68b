#include "cli/CheckCommand.h"

#include <memory>
#include <ostream>

#include <CLI/CLI.hpp>

#include "cli/SceneInput.h"
#include "layertable/LayerTable.h"
#include "tabletools/ReportText.h"
#include "tabletools/TableCheck.h"

namespace cli {

void CheckCommand::Register(CLI::App& app) {
    command_ = app.add_subcommand(
        "check", "Read an ACI Material Table as a run reads it and report every problem by line");
    command_->add_option("TABLE", tablePath_, "ACI Material Table");
    AddLayersOption(*command_, layersPath_, "Also check this Layer Material Table, by line");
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
    if (tablePath_.empty() && layersPath_.empty()) {
        err << "chromabind check: TABLE or --layers LAYERS.txt is required\n"
               "Run with --help for more information.\n";
        return 2;
    }
    std::unique_ptr<scene::Scene> scene;
    if (!scenePath_.empty()) {
        scene = OpenCommandScene({scenePath_, materialsPath_, tablePath_, !noFilter_, layersPath_}, err).scene;
        if (!scene) return 2;
    }
    long errors = 0;
    if (!tablePath_.empty()) {
        // The nodes the layer table gives materials are no concern of the ACI table's.
        const layertable::LayerTable layers =
            layersPath_.empty() ? layertable::LayerTable{} : layertable::ReadLayerTableFile(layersPath_).table;
        const tabletools::CheckOptions options{!noStrict_, !noFilter_, layersPath_.empty() ? nullptr : &layers};
        errors += Report(tablePath_, tabletools::CheckTable(tablePath_, scene.get(), scenePath_, options), out);
    }
    if (!layersPath_.empty()) {
        // Beside an ACI table, whose check said what the scene lacks already.
        const tabletools::LayerCheckOptions options{tablePath_.empty()};
        errors += Report(layersPath_, tabletools::CheckLayerTable(layersPath_, scene.get(), scenePath_, options), out);
    }
    return errors > 0 ? 1 : 0;
}

long CheckCommand::Report(const std::string& tableFile, const tabletools::TableCheck& check,
                          std::ostream& out) {
    for (const tabletools::Diagnostic& diagnostic : check.diagnostics)
        out << tabletools::FormatDiagnostic(diagnostic);
    out << tabletools::FormatCheckSummary(tableFile, check);
    return check.errors;
}

}  // namespace cli
