/*
 * Runs one translation from the command line, from checking the options to writing the result. Run
 * refuses bad option combinations, outputs and tables before it opens the scene, then builds the
 * host, the window system and the core around that scene and lets the core translate it in memory.
 * Finish turns the way the run ended into a message and an exit status, and writes the output only
 * for a run that reached its end without being cancelled. The report comes last and compares the
 * nodes with a snapshot taken before the run.
 */
#include "cli/TranslateCommand.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <memory>
#include <ostream>
#include <unordered_map>
#include <vector>

#include "aci/AciFilter.h"
#include "cli/BindingHints.h"
#include "cli/HeldSummary.h"
#include "cli/LayerRun.h"
#include "cli/OutputTarget.h"
#include "cli/ProcessEnd.h"
#include "cli/TerminalHost.h"
#include "cli/TerminalWindowSystem.h"
#include "tabletools/LibraryNames.h"
#include "tabletools/ReportText.h"
#include "text/Hex.h"
#include <CLI/CLI.hpp>

#include "cli/SceneInput.h"
#include "cli/StandardOutput.h"
#include "host/Interface.h"
#include "host/Mtl.h"
#include "scenefiles/AnyScene.h"
#include "scenefiles/OpenScene.h"
#include "scenefiles/SceneFormat.h"
#include "scenejson/SceneFile.h"
#include "translate/Chromabind.h"

namespace cli {

namespace {

const char* NameOf(Mtl* mtl) { return mtl ? mtl->GetName() : "-"; }

// What the report shows of each node, taken before the run.
struct NodeBefore {
    Mtl* material;
    // Points into the node's own detail, so it holds only as long as the scene keeps that detail
    // in place; null for a node that came from no drawing.
    const scene::DrawingOrigin* origin;
};

// The run replaces materials on the nodes themselves, so the earlier ones have to be noted first.
// Entries are keyed by node address, which requires that the scene's nodes do not move between
// this call and the report.
std::unordered_map<INode*, NodeBefore> BeforeRun(scene::Scene& scene) {
    std::unordered_map<INode*, NodeBefore> before;
    before.reserve(scene.NodeCount());
    for (std::size_t i = 0; i < scene.NodeCount(); ++i) {
        scene::Node& node = scene.NodeAt(i);
        const scene::NodeDetail* detail = node.Detail();
        const scene::DrawingOrigin* origin = detail && detail->origin ? &*detail->origin : nullptr;
        before.emplace(&node, NodeBefore{node.AssignedMtl(), origin});
    }
    return before;
}

// Nodes of a drawing add the layer and handle they came from, and show their drawing's
// ACI number.
void PrintReport(std::ostream& out, const Chromabind& core,
                 const std::unordered_map<INode*, NodeBefore>& before) {
    bool drawing = false;
    // One node with a drawing origin is enough to add both columns to the whole table; rows of
    // other nodes then show "-" in them, so that each row has as many fields as the heading.
    for (const auto& [node, was] : before) drawing = drawing || was.origin != nullptr;
    out << "node\twire\taci\tbefore\tafter" << (drawing ? "\tlayer\thandle\n" : "\n");
    for (INode* node : core.nodes) {
        // The snapshot must hold each node the core collected, since at throws for one that is
        // absent.
        const NodeBefore& was = before.at(node);
        const PackedColor wire = node->GetWireColor();
        // A drawing's own number is shown as it was read. For other nodes the number is matched
        // from the wire colour, under the strict and filter options the core itself was given.
        const int aci = was.origin ? was.origin->aci
                                   : AciFilter::MatchAci(wire, core.options.strict != 0,
                                                         core.options.filter != 0);
        out << node->GetName() << '\t' << text::HexColour(wire) << '\t' << aci << '\t'
            << NameOf(was.material) << '\t' << NameOf(node->GetMtl());
        if (drawing) {
            out << '\t' << (was.origin ? was.origin->Layer() : "-") << '\t'
                << (was.origin && was.origin->HasHandle() ? was.origin->Handle() : "-");
        }
        out << '\n';
    }
}

// A drawing without a library takes its table's names, and the run needs a library from
// its start: without TABLE, the table is asked for before the run, whose own dialog then
// hands back the same file. Empty when none was chosen.
std::string ChooseTableAhead(Chromabind& core, TerminalWindowSystem& windows) {
    // A null folder becomes an empty string, because a std::string cannot be built from a null
    // pointer.
    const char* folder = core.ip->GetDir(APP_MATLIB_DIR);
    std::string path = core.ChooseTableFile(nullptr, folder ? folder : "");
    if (!path.empty()) windows.KeepChosenPath();
    return path;
}

// A table whose names cannot be a drawing's library is refused before the run: every
// file written of the drawing would have to hold them.
bool ToldUnusableNames(const std::string& table, const std::vector<tabletools::Diagnostic>& found,
                       std::ostream& err) {
    // True means that the findings were printed and the caller has to stop; no findings means that
    // the names can be used.
    if (found.empty()) return false;
    for (const tabletools::Diagnostic& diagnostic : found) err << tabletools::FormatDiagnostic(diagnostic);
    err << "chromabind translate: the drawing's material library cannot take its names from "
        << table << "; nothing was written\n";
    return true;
}

// Returns the error text, empty for success. A failed write to standard output is the exception:
// it goes to ReportStandardOutputFailure, and the returned text stays empty.
std::string WriteScene(const scene::Scene& scene, const scenejson::SceneRecord* record, const std::string& path,
                       const gltf::WriteOptions& gltf, std::ostream& out) {
    if (path != kStandardOutput) return scenefiles::WriteAnyScene(scene, path, record, gltf).Text();
    const scenejson::SceneTextResult text = scenejson::WriteSceneText(scene, record);
    if (!text) return text.error.Text();
    // A scene file, as no extension chooses another form. Written at once, so that the
    // system's reason for a failure (a full disk) is still known when it is told.
    out.flush();
    // Cleared so that a value left by an earlier call is not given as the reason; if the failure
    // sets none, a null reason is reported.
    errno = 0;
    // std::fwrite may only fill the buffer, so a full count proves little until std::fflush has
    // succeeded as well.
    const bool written = std::fwrite(text.text.data(), 1, text.text.size(), stdout) == text.text.size() &&
                         std::fflush(stdout) == 0;
    if (!written) ReportStandardOutputFailure(errno != 0 ? std::strerror(errno) : nullptr);
    return {};
}

}  // namespace

void TranslateCommand::Register(CLI::App& app) {
    command_ = app.add_subcommand(
        "translate", "Give the scene's geometric nodes the materials of their ACI colours");
    command_->add_option("SCENE", scenePath_, "Scene file (JSON) or DXF drawing")->required();
    command_->add_option("TABLE", tablePath_,
                         "ACI Material Table; without it, asked for on a terminal");
    CLI::Option* output = command_->add_option(
        "--output,-o", outputPath_,
        "Write the translated scene here (.json, .glb, .gltf; - for standard output) when "
        "the run reached its end");
    RefuseEmpty(*output);
    CheckWritable(output);
    AddMaterialsOption(*command_, materialsPath_);
    AddUnitsOption(*command_, units_);
    AddLayersOption(*command_, layersPath_,
                    "Layer Material Table: nodes on a layer it names take its material, "
                    "whatever their colour");
    command_->add_flag("--update-all", updateAll_, "Also replace materials that nodes have");
    command_->add_flag("--no-strict", noStrict_,
                       "Let colours outside the palette take the nearest palette colour");
    command_->add_flag("--no-filter", noFilter_, "Match against the plain palette");
    command_->add_flag("--quiet", quiet_,
                       "No informational prompts and no summary: repeated or invalid numbers "
                       "and missing materials pass without a question; the question about "
                       "reading errors and the error boxes still come");
    command_->add_flag("--yes,-y", yes_, "Answer every question Yes");
    command_->add_flag("--report", report_, "Print each collected node with its materials");
    AddGltfOptions(*command_, gltf_);
}

// Optional files are listed only when they were given. The table is a parameter rather than
// tablePath_ because one chosen at the prompt never reaches that member.
std::vector<CommandInput> TranslateCommand::Inputs(const std::string& table) const {
    std::vector<CommandInput> inputs{{scenePath_, "scene"}};
    if (!table.empty()) inputs.push_back({table, "table"});
    if (!layersPath_.empty()) inputs.push_back({layersPath_, "layer table"});
    if (!materialsPath_.empty()) inputs.push_back({materialsPath_, "material library"});
    return inputs;
}

// Checks the output file first, then standard output if the report or the scene goes there, and
// stops at the first refusal. With "--output a.glb --report" both are checked, the second as
// "report"; with "--output -" only standard output is, as "scene"; with neither option there is
// nothing to check.
bool TranslateCommand::ToldOutputProblems(const std::string& table, std::ostream& err,
                                          const char* ending) const {
    const std::vector<CommandInput> inputs = Inputs(table);
    // Only a scene file replaces the scene file it was read from: as a new file, whole.
    const char* const inPlace = scenefiles::FormatOf(scenePath_) == scenefiles::SceneFormat::Json &&
                                        scenefiles::FormatOf(outputPath_) == scenefiles::SceneFormat::Json
                                    ? "scene"
                                    : nullptr;
    if (!outputPath_.empty() && outputPath_ != kStandardOutput &&
        ToldOutputProblem(err, "translate", {outputPath_, "--output " + outputPath_, WrittenKind(outputPath_)},
                          inputs, inPlace, ending))
        return true;
    if (!report_ && outputPath_ != kStandardOutput) return false;
    return ToldOutputProblem(err, "translate",
                             {kStandardOutput, "standard output", report_ ? "report" : "scene"},
                             inputs, nullptr, ending);
}

int TranslateCommand::Run(std::ostream& out, std::ostream& err) {
    if (report_ && outputPath_ == kStandardOutput) {
        err << "chromabind translate: --report and --output - would both write to standard output\n";
        return 2;
    }
    if (const std::string usage = GltfOptionsUsage(gltf_, outputPath_); !usage.empty()) {
        err << "chromabind translate: " << usage << '\n';
        return 2;
    }
    // Comes before any input is read, with the table as far as it is known, so that a refused
    // output does not cost a whole run.
    if (ToldOutputProblems(tablePath_, err)) return 2;
    LayerRun layers;
    if (!layersPath_.empty()) {
        if (const std::string error = layers.Read(layersPath_); !error.empty()) {
            err << "chromabind: " << error << '\n';
            return 2;
        }
    }
    const scenefiles::OpenRequest request{scenePath_, materialsPath_, tablePath_, !noFilter_,
                                          layersPath_, UnitsOf(units_)};
    // Names from both tables are checked before the scene is opened. A table still to be asked for
    // has an empty path here and is checked after the prompt further down.
    if (scenefiles::TableGivesLibrary(request)) {
        if (!tablePath_.empty() && ToldUnusableNames(tablePath_, tabletools::CheckLibraryNames(tablePath_), err))
            return 2;
        if (!layersPath_.empty() &&
            ToldUnusableNames(layersPath_, tabletools::CheckLayerLibraryNames(layersPath_), err))
            return 2;
    }
    scenefiles::AnySceneRead opened = OpenCommandScene(request, err, quiet_);
    if (!opened) return 2;
    // The reference has to be taken before opened.scene is moved from below; after that, the scene
    // is reached only through it.
    scene::Scene& scene = *opened.scene;
    // The scene lives on in the same place until the process ends.
    KeepToEnd(std::shared_ptr<const scene::Scene>(std::move(opened.scene)));
    // Passed without a move, since Finish still needs opened.record.
    KeepToEnd(opened.record);

    TerminalSettings settings;
    settings.answerYes = yes_;
    settings.tablePath = tablePath_;
    settings.interactive = isatty(STDIN_FILENO) != 0;
    TerminalWindowSystem windows(settings, std::cin, err);
    // The order of these declarations matters: the summary is built on the windows, the hints on
    // the summary and the core on the hints, and being destroyed in reverse, none outlives what it
    // refers to.
    HeldSummary summary(windows);
    BindingHints hints(summary, err, scene, scenePath_, materialsPath_);
    TerminalHost host(scene, err, isatty(STDERR_FILENO) != 0);

    Chromabind core(hints);
    hints.Watch(core.table);
    core.ip = &host;
    // The three "no" flags and quiet_ are worded as negatives and so are inverted here:
    // --no-strict gives strict 0, and without it strict is 1.
    core.options.updateAll = updateAll_ ? 1 : 0;
    core.options.strict = noStrict_ ? 0 : 1;
    core.options.filter = noFilter_ ? 0 : 1;
    core.options.verbose = quiet_ ? 0 : 1;

    // Taken before a table's library or the layers can touch the scene. Without --report the map
    // stays empty, as nothing reads it.
    const auto before = report_ ? BeforeRun(scene) : std::unordered_map<INode*, NodeBefore>{};
    bool ready = true;
    // With no table chosen, ready becomes false, Translate is skipped, and Finish tells the reason
    // that the dialog left in windows.
    if (scenefiles::LibraryAwaitsTable(request)) {
        const std::string chosen = ChooseTableAhead(core, windows);
        if (!chosen.empty() && ToldUnusableNames(chosen, tabletools::CheckLibraryNames(chosen), err)) return 2;
        if (!chosen.empty())
            scenefiles::TakeTableLibrary(scene, chosen, request.filteredPalette, request.layerTablePath);
        ready = !chosen.empty();
    }
    // Layers are prepared only after the library has been taken from the chosen table, and a
    // failure here keeps the core from running.
    if (ready && !layersPath_.empty())
        ready = layers.Prepare(scene, core, summary, err, {scenePath_, materialsPath_});
    const bool reachedEnd = ready && core.Translate(nullptr);
    hints.Offer();
    // A cancelled run counts as unfinished for the layers, whatever Translate returned.
    layers.Finish(reachedEnd && !host.Cancelled(), core, summary, err);
    const Ending ending{reachedEnd, core.nodes.size(), host, windows};
    // The status is kept rather than returned at once, so the report is also printed for a run
    // that stopped, was cancelled or could not write its file.
    const int status = Finish(ending, scene, opened.record.get(), out, err);
    // After the output file: a reader of the report that goes away loses no file.
    if (report_) PrintReport(out, core, before);
    return status;
}

int TranslateCommand::Finish(const Ending& ending, const scene::Scene& scene,
                             const scenejson::SceneRecord* record, std::ostream& out, std::ostream& err) {
    const char* const unwritten = "; nothing was written\n";
    // Tested before reachedEnd, so that a cancel is reported as such even if the core came to its
    // end. Cancelled after 3 of 10 collected nodes, the message gives both numbers.
    if (ending.host.Cancelled()) {
        err << "chromabind: cancelled after " << ending.host.HandledBeforeCancel() << " of "
            << ending.collected << " nodes" << unwritten;
        return kCancelledStatus;
    }
    if (!ending.reachedEnd) {
        const std::string& reason = ending.windows.StopReason();
        err << "chromabind: " << (reason.empty() ? "the run stopped" : reason) << unwritten;
        return 1;
    }
    // Without --output the translation changes only the scene in memory, which is still a success.
    if (outputPath_.empty()) return 0;
    // A table chosen at the prompt is known only now.
    if (ToldOutputProblems(ending.windows.ChosenPath(), err, unwritten)) return 2;
    const std::string error = WriteScene(scene, record, outputPath_, gltf_.write, out);
    // An empty error does not prove that standard output took the scene; main asks
    // StandardOutputWritten about that before the process ends.
    if (error.empty()) return 0;
    err << "chromabind: " << error << '\n';
    return 2;
}

}  // namespace cli
