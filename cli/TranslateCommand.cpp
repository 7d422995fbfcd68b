#include "cli/TranslateCommand.h"

#include <unistd.h>

#include <iostream>
#include <memory>
#include <ostream>
#include <unordered_map>

#include "aci/AciFilter.h"
#include "tabletools/ColourText.h"
#include "cli/TerminalHost.h"
#include "cli/TerminalWindowSystem.h"
#include <CLI/CLI.hpp>

#include "cli/SceneInput.h"
#include "host/Mtl.h"
#include "scenefiles/AnyScene.h"
#include "translate/Chromabind.h"

namespace cli {

namespace {

const char* NameOf(Mtl* mtl) { return mtl ? mtl->GetName() : "-"; }

// What the report shows of each node, taken before the run.
struct NodeBefore {
    Mtl* material;
    const scene::DrawingOrigin* origin;
};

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
    for (const auto& [node, was] : before) drawing = drawing || was.origin != nullptr;
    out << "node\twire\taci\tbefore\tafter" << (drawing ? "\tlayer\thandle\n" : "\n");
    for (INode* node : core.nodes) {
        const NodeBefore& was = before.at(node);
        const PackedColor wire = node->GetWireColor();
        const int aci = was.origin ? was.origin->aci
                                   : AciFilter::MatchAci(wire, core.options.strict != 0,
                                                         core.options.filter != 0);
        out << node->GetName() << '\t' << tabletools::FormatColour(wire) << '\t' << aci << '\t'
            << NameOf(was.material) << '\t' << NameOf(node->GetMtl());
        if (drawing) {
            out << '\t' << (was.origin ? was.origin->layer : "-") << '\t'
                << (was.origin && !was.origin->handle.empty() ? was.origin->handle : "-");
        }
        out << '\n';
    }
}

}  // namespace

void TranslateCommand::Register(CLI::App& app) {
    command_ = app.add_subcommand(
        "translate", "Give the scene's geometric nodes the materials of their ACI colours");
    command_->add_option("SCENE", scenePath_, "Scene file (JSON) or DXF drawing")->required();
    command_->add_option("TABLE", tablePath_,
                         "ACI Material Table; without it, asked for on a terminal");
    CheckWritable(command_->add_option(
        "--output,-o", outputPath_,
        "Write the translated scene here when the run reached its end (.json, .glb, .gltf)"));
    AddMaterialsOption(*command_, materialsPath_);
    command_->add_flag("--update-all", updateAll_, "Also replace materials that nodes have");
    command_->add_flag("--no-strict", noStrict_,
                       "Let colours outside the palette take the nearest palette colour");
    command_->add_flag("--no-filter", noFilter_, "Match against the plain palette");
    command_->add_flag("--quiet", quiet_, "No questions about the table, no summary");
    command_->add_flag("--yes,-y", yes_, "Answer every question Yes");
    command_->add_flag("--report", report_, "Print each collected node with its materials");
}

int TranslateCommand::Run(std::ostream& out, std::ostream& err) {
    const std::unique_ptr<scene::Scene> opened =
        OpenCommandScene({scenePath_, materialsPath_, tablePath_, !noFilter_}, err, quiet_);
    if (!opened) return 2;
    scene::Scene& scene = *opened;

    TerminalSettings settings;
    settings.answerYes = yes_;
    settings.tablePath = tablePath_;
    settings.interactive = isatty(STDIN_FILENO) != 0;
    TerminalWindowSystem windows(settings, std::cin, err);
    TerminalHost host(scene, err, isatty(STDERR_FILENO) != 0);

    Chromabind core(windows);
    core.ip = &host;
    core.options.updateAll = updateAll_ ? 1 : 0;
    core.options.strict = noStrict_ ? 0 : 1;
    core.options.filter = noFilter_ ? 0 : 1;
    core.options.verbose = quiet_ ? 0 : 1;

    const auto before = report_ ? BeforeRun(scene) : std::unordered_map<INode*, NodeBefore>{};
    const bool reachedEnd = core.Translate(nullptr);
    if (report_) PrintReport(out, core, before);
    if (!reachedEnd) return 1;

    if (!outputPath_.empty()) {
        const std::string error = scenefiles::WriteAnyScene(scene, outputPath_);
        if (!error.empty()) {
            err << "chromabind: " << error << '\n';
            return 2;
        }
    }
    return 0;
}

}  // namespace cli
