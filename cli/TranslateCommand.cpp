#include "cli/TranslateCommand.h"

#include <unistd.h>

#include <iostream>
#include <ostream>
#include <unordered_map>

#include "aci/AciFilter.h"
#include "tabletools/ColourText.h"
#include "cli/TerminalHost.h"
#include "cli/TerminalWindowSystem.h"
#include <CLI/CLI.hpp>

#include "host/Mtl.h"
#include "scene/SceneFile.h"
#include "translate/Chromabind.h"

namespace cli {

namespace {

const char* NameOf(Mtl* mtl) { return mtl ? mtl->GetName() : "-"; }

// Materials of all nodes before the run, for the report.
std::unordered_map<INode*, Mtl*> MaterialsOf(scene::Scene& scene) {
    std::unordered_map<INode*, Mtl*> materials;
    materials.reserve(scene.NodeCount());
    for (std::size_t i = 0; i < scene.NodeCount(); ++i)
        materials.emplace(&scene.NodeAt(i), scene.NodeAt(i).AssignedMtl());
    return materials;
}

void PrintReport(std::ostream& out, const Chromabind& core,
                 const std::unordered_map<INode*, Mtl*>& before) {
    out << "node\twire\taci\tbefore\tafter\n";
    for (INode* node : core.nodes) {
        const PackedColor wire = node->GetWireColor();
        const int aci = AciFilter::MatchAci(wire, core.options.strict != 0,
                                            core.options.filter != 0);
        out << node->GetName() << '\t' << tabletools::FormatColour(wire) << '\t' << aci << '\t'
                  << NameOf(before.at(node)) << '\t' << NameOf(node->GetMtl()) << '\n';
    }
}

}  // namespace

void TranslateCommand::Register(CLI::App& app) {
    command_ = app.add_subcommand(
        "translate", "Give the scene's geometric nodes the materials of their ACI colours");
    command_->add_option("SCENE", scenePath_, "Scene file (JSON)")->required();
    command_->add_option("TABLE", tablePath_,
                         "ACI Material Table; without it, asked for on a terminal");
    command_->add_option("--output,-o", outputPath_,
                         "Write the translated scene here when the run reached its end");
    command_->add_flag("--update-all", updateAll_, "Also replace materials that nodes have");
    command_->add_flag("--no-strict", noStrict_,
                       "Let colours outside the palette take the nearest palette colour");
    command_->add_flag("--no-filter", noFilter_, "Match against the plain palette");
    command_->add_flag("--quiet", quiet_, "No questions about the table, no summary");
    command_->add_flag("--yes,-y", yes_, "Answer every question Yes");
    command_->add_flag("--report", report_, "Print each collected node with its materials");
}

int TranslateCommand::Run(std::ostream& out, std::ostream& err) {
    scene::SceneReadResult read = scene::ReadSceneFile(scenePath_);
    if (!read) {
        err << "chromabind: " << read.error << '\n';
        return 2;
    }
    scene::Scene& scene = *read.scene;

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

    const auto before = report_ ? MaterialsOf(scene) : std::unordered_map<INode*, Mtl*>{};
    const bool reachedEnd = core.Translate(nullptr);
    if (report_) PrintReport(out, core, before);
    if (!reachedEnd) return 1;

    if (!outputPath_.empty()) {
        const scene::SceneWriteResult written = scene::WriteSceneFile(scene, outputPath_);
        if (!written) {
            err << "chromabind: " << written.error << '\n';
            return 2;
        }
    }
    return 0;
}

}  // namespace cli
