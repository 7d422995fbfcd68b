/*
 * Drafts up to two tables from one scene, an ACI table and a layer table, and writes each to a
 * file or to standard output. Run checks usage and the outputs before opening the scene, then
 * finishes the ACI table before it starts the layer table, so a late status 1 or 2 can follow a
 * table already written. Reports go to err, which keeps out for the tables alone.
 */
#include "cli/DraftCommand.h"

#include <memory>
#include <ostream>
#include <vector>

#include <CLI/CLI.hpp>

#include "cli/OutputTarget.h"
#include "cli/SceneInput.h"
#include "files/AtomicFile.h"
#include "tabletools/ReportText.h"
#include "tabletools/TableDraft.h"

namespace cli {

namespace {

// Gives an empty string on success, which Written turns into status 0.
std::string WriteTable(const std::string& text, const std::string& path, std::ostream& out) {
    if (path.empty() || path == kStandardOutput) {
        // Flushed, and its failure reported, with every other write to standard output.
        out << text;
        return {};
    }
    return files::WriteFileAtomically(path, [&](std::FILE* file) {
        files::FileError error;
        // A short write returns an error from the callback; otherwise the default-constructed
        // error stands for success.
        if (std::fwrite(text.data(), 1, text.size(), file) != text.size()) {
            error.kind = files::FileErrorKind::Write;
            error.detail = "cannot write the table";
        }
        return error;
    }).Text();
}

// 0 for no error; 2 after telling it.
int Written(const std::string& error, std::ostream& err) {
    if (error.empty()) return 0;
    err << "chromabind: " << error << '\n';
    return 2;
}

}  // namespace

void DraftCommand::Register(CLI::App& app) {
    command_ = app.add_subcommand(
        "draft",
        "Write an ACI Material Table for a scene, proposing the materials its nodes carry");
    command_->add_option("SCENE", scenePath_, "Scene file (JSON) or DXF drawing")->required();
    RefuseEmpty(*command_->add_option(
        "--output,-o", outputPath_, "Write the table here instead of to standard output"));
    AddLayersOption(*command_, layersPath_,
                    "Write a Layer Material Table here (- for standard output), a line per "
                    "layer; the ACI table then only with --output");
    command_->add_flag("--no-strict", noStrict_,
                       "Let colours outside the palette take the nearest palette colour");
    command_->add_flag("--no-filter", noFilter_, "Match against the plain palette");
    AddMaterialsOption(*command_, materialsPath_);
}

std::string DraftCommand::UsageError() const {
    // Comparing the spelling also catches "-" given for both options, which names no file on disk.
    // Different spellings of one file are left to SameFile.
    const bool sameName = !layersPath_.empty() && layersPath_ == outputPath_;
    if (sameName || SameFile(layersPath_, outputPath_))
        return "--layers and --output name the same file; the two tables need a file each";
    return {};
}

int DraftCommand::Run(std::ostream& out, std::ostream& err) {
    if (const std::string usage = UsageError(); !usage.empty()) {
        err << "chromabind draft: " << usage << '\n';
        return 2;
    }
    std::vector<CommandInput> inputs{{scenePath_, "scene"}};
    if (!materialsPath_.empty()) inputs.push_back({materialsPath_, "material library"});
    // An empty path and "-" both mean standard output, so they get the same description; a file is
    // named with its option, as in "--output t.txt".
    const auto outputOf = [](const std::string& path, const std::string& option, const char* kind) {
        return path.empty() || path == kStandardOutput ? CommandOutput{kStandardOutput, "standard output", kind}
                                                       : CommandOutput{path, option + " " + path, kind};
    };
    // With SCENE alone this is true, with --layers only it is false, and with both options it is
    // true again; "--output -" counts as given.
    const bool aciTable = layersPath_.empty() || !outputPath_.empty();
    if (aciTable && ToldOutputProblem(err, "draft", outputOf(outputPath_, "--output", "table"), inputs))
        return 2;
    if (!layersPath_.empty() &&
        ToldOutputProblem(err, "draft", outputOf(layersPath_, "--layers", "layer table"), inputs))
        return 2;
    const std::unique_ptr<scene::Scene> scene =
        OpenCommandScene({scenePath_, materialsPath_, {}, !noFilter_}, err).scene;
    if (!scene) return 2;
    if (aciTable) {
        const tabletools::TableDraft draft = tabletools::DraftTable(*scene, !noStrict_, !noFilter_);
        if (draft.Empty()) {
            // An empty draft ends the command here, even when a layer table was asked for too.
            err << scenePath_ << ": No translatable nodes in the scene!\n";
            return 1;
        }
        err << tabletools::FormatDraftReport(*scene, scenePath_, draft, !noFilter_);
        // Only a failure returns here; status 0 falls through to the layer table.
        if (const int status = Written(WriteTable(tabletools::TableText(draft), outputPath_, out), err))
            return status;
    }
    if (layersPath_.empty()) return 0;
    const tabletools::LayerDraft layers = tabletools::DraftLayerTable(*scene);
    if (layers.Empty()) {
        err << scenePath_ << ": no translatable node lies on a layer of a drawing; no layer table is written\n";
        return 1;
    }
    err << tabletools::FormatLayerDraftReport(*scene, scenePath_, layers);
    return Written(WriteTable(tabletools::LayerTableText(layers), layersPath_, out), err);
}

}  // namespace cli
