/*
 * Checks an ACI table, a layer table or both, on their own or against a scene, and turns the
 * findings into an exit status. Register ties the command line options to the fields, so parsing
 * has to come before Run reads them. Run turns down unusable input with 2 before any checking,
 * then passes each table's result through Report, which prints it and hands back the errors to be
 * summed.
 */
#include "cli/CheckCommand.h"

#include <memory>
#include <ostream>
#include <vector>

#include <CLI/CLI.hpp>

#include "cli/OutputTarget.h"
#include "cli/SceneInput.h"
#include "layertable/LayerTable.h"
#include "tabletools/ReportText.h"
#include "tabletools/TableCheck.h"

namespace cli {

// The options write straight into this object's fields, so it has to outlive the parsing.
void CheckCommand::Register(CLI::App& app) {
    command_ = app.add_subcommand(
        "check", "Read an ACI Material Table as a run reads it and report every problem by line");
    command_->add_option("TABLE", tablePath_, "ACI Material Table");
    AddLayersOption(*command_, layersPath_, "Also check this Layer Material Table, by line");
    CLI::Option* scene =
        command_->add_option("--scene", scenePath_,
                             "Also check the table against this scene file or DXF drawing");
    // needs makes the parser refuse --materials without --scene; the two flags below are bound to
    // it in the same way.
    AddMaterialsOption(*command_, materialsPath_)->needs(scene);
    command_
        ->add_flag("--no-strict", noStrict_,
                   "Let colours outside the palette take the nearest palette colour")
        ->needs(scene);
    command_->add_flag("--no-filter", noFilter_, "Match against the plain palette")->needs(scene);
}

int CheckCommand::Run(std::ostream& out, std::ostream& err) {
    // TABLE can't be marked as required, since --layers alone is enough, so the rule that one of
    // them must be given is kept here.
    if (tablePath_.empty() && layersPath_.empty()) {
        err << "chromabind check: TABLE or --layers LAYERS.txt is required\n"
               "Run with --help for more information.\n";
        return 2;
    }
    std::vector<CommandInput> inputs;
    if (!tablePath_.empty()) inputs.push_back({tablePath_, "table"});
    if (!layersPath_.empty()) inputs.push_back({layersPath_, "layer table"});
    if (!scenePath_.empty()) inputs.push_back({scenePath_, "scene"});
    if (!materialsPath_.empty()) inputs.push_back({materialsPath_, "material library"});
    if (ToldOutputProblem(err, "check", {kStandardOutput, "standard output", "findings"}, inputs))
        return 2;
    const scenefiles::OpenRequest request{scenePath_, materialsPath_, tablePath_, !noFilter_, layersPath_};
    std::unique_ptr<scene::Scene> scene;
    if (!scenePath_.empty()) {
        scene = OpenCommandScene(request, err).scene;
        // Without this return a scene that failed to open would look like no scene asked for, and
        // the tables would be checked without it.
        if (!scene) return 2;
    }
    long errors = 0;
    if (!tablePath_.empty()) {
        // The nodes the layer table gives materials are no concern of the ACI table's.
        const layertable::LayerTable layers =
            layersPath_.empty() ? layertable::LayerTable{} : layertable::ReadLayerTableFile(layersPath_).table;
        const bool tableGivesLibrary = scene && scenefiles::TableGivesLibrary(request);
        // A null pointer tells the check that no layer table was given, which differs from one
        // that was given and is empty.
        const tabletools::CheckOptions options{!noStrict_, !noFilter_, layersPath_.empty() ? nullptr : &layers,
                                               tableGivesLibrary};
        errors += Report(tablePath_, tabletools::CheckTable(tablePath_, scene.get(), scenePath_, options), out);
    }
    if (!layersPath_.empty()) {
        // Beside an ACI table, whose check said what the scene lacks already.
        const tabletools::LayerCheckOptions options{tablePath_.empty(),
                                                    scene && scenefiles::TableGivesLibrary(request)};
        errors += Report(layersPath_, tabletools::CheckLayerTable(layersPath_, scene.get(), scenePath_, options), out);
    }
    // The sum is reduced to 0 or 1: two errors in one table and one in the other make 3 and give
    // 1. Returned as it is, a sum of 2 would read as unusable input, and 256 would become 0 where
    // a status keeps eight bits.
    return errors > 0 ? 1 : 0;
}

// Answers the check's own error count, not the number of findings printed, so a finding that isn't
// counted as an error leaves the status alone.
long CheckCommand::Report(const std::string& tableFile, const tabletools::TableCheck& check,
                          std::ostream& out) {
    for (const tabletools::Diagnostic& diagnostic : check.diagnostics)
        out << tabletools::FormatDiagnostic(diagnostic);
    out << tabletools::FormatCheckSummary(tableFile, check);
    return check.errors;
}

}  // namespace cli
