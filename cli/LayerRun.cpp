/*
 * Wraps a layer table around a run in three steps: Read loads it, Prepare asks the questions and
 * notes the nodes, Finish applies the result. The steps share table_, bound_ and pass_, and have
 * to be called in that order. An engaged pass_ marks that Prepare got through, and only then does
 * Finish apply anything.
 */
#include "cli/LayerRun.h"

#include <cassert>
#include <cstring>
#include <ostream>

#include "aci/AciFilter.h"
#include "tabletools/NameSuggestion.h"
#include "tabletools/ReportText.h"
#include "tabletools/Wording.h"
#include "translate/Chromabind.h"
#include "ui/MessageBoxes.h"

namespace cli {

std::string LayerRun::Read(const std::string& path) {
    path_ = path;
    layertable::LayerTableRead read = layertable::ReadLayerTableFile(path);
    // opened tells a failure to open from one while reading; either way table_ keeps its former
    // content.
    if (read.error != 0) {
        return path + ": " + (read.opened ? "cannot read the layer table: " : "cannot open the layer table: ") +
               std::strerror(read.error);
    }
    table_ = std::move(read.table);
    return {};
}

bool LayerRun::Prepare(scene::Scene& scene, const Chromabind& core, HeldSummary& windows,
                       std::ostream& err, const Files& files) {
    if (table_.readingErrors > 0) {
        err << "chromabind: " << path_ << ": \"chromabind check --layers " << path_
            << "\" tells which lines cannot be read\n";
        if (!ui::AskContinue(windows, nullptr,
                             ui::WithCount("%d Error(s) reading the layer table!\nCheck the table data!",
                                           table_.readingErrors))) {
            return false;
        }
    }
    bound_ = layertable::BindLayerTable(table_, scene.Library());
    // Without verbose, missing materials raise no question and no hint here.
    if (core.options.verbose && bound_.missing > 0) {
        const bool yes = ui::AskContinue(
            windows, nullptr,
            ui::WithCount("%d material(s) in your layer table are not defined in library!", bound_.missing));
        // The hint is printed whichever way the question was answered, so someone who stops gets
        // it too.
        err << tabletools::FormatBindingHint(
            tabletools::SuggestForMissingLayers(table_, bound_, scene.Library(), path_, files.scene),
            path_, files.scene, files.materials);
        if (!yes) return false;
    }
    pass_.emplace(scene, table_, core.options.updateAll != 0);
    windows.Hold();
    return true;
}

void LayerRun::Finish(bool applied, const Chromabind& core, HeldSummary& windows, std::ostream& err) {
    // A run that ended early keeps its own summary, as no node took a layer's material.
    if (!pass_ || !applied) {
        windows.Release();
        return;
    }
    windows.Drop();
    const layertable::LayerPassResult result = pass_->Apply(bound_);
    if (!core.options.verbose) return;
    // The run counts the nodes whose ACI number its table leaves undefined; those the
    // layer table governs are not among them now.
    assert(core.nodes.size() == pass_->Collected() && "the pass noted the nodes the run collects");
    long long notSet = 0;
    // Index k has to mean the same node in the run and in the pass, which is why the assert above
    // compares their counts.
    for (std::size_t k = 0; k < core.nodes.size(); ++k) {
        if (!pass_->LeftToAciTable(k)) continue;
        const int aci = AciFilter::MatchAci(core.nodes[k]->GetWireColor(), core.options.strict != 0,
                                            core.options.filter != 0);
        // A node without an ACI number has no table entry and is not counted. Numbers 3, 3 and
        // none, with entry 3 undefined, make notSet 2.
        if (aci != AciFilter::kNoAci && !core.table[static_cast<std::size_t>(aci)].Defined()) ++notSet;
    }
    // At zero no box replaces the dropped one.
    if (notSet > 0) ui::ShowInfo(windows, nullptr, ui::WithCount("material of %d node(s) could't be set!", notSet));
    err << "chromabind: " << path_ << ": " << tabletools::CountOf(result.set, "node", "nodes")
        << " took the material of " << (result.set == 1 ? "its" : "their") << " layer";
    if (result.kept > 0) {
        err << "; " << tabletools::CountOf(result.kept, "node", "nodes")
            << " kept " << (result.kept == 1 ? "its material" : "their materials")
            << ", as the library lacks their line's material";
    }
    err << '\n';
}

}  // namespace cli
