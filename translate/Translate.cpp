// Collecting the scene's geometric nodes and giving them their materials.
#include <cassert>
#include <cstdint>

#include "aci/AciFilter.h"
#include "host/INode.h"
#include "host/Interface.h"
#include "host/MtlBaseLib.h"
#include "translate/Chromabind.h"
#include "translate/CollectNodes.h"
#include "translate/Progress.h"
#include "translate/RunScopes.h"
#include "ui/MessageBoxes.h"

namespace {

unsigned long HOST_CALLBACK NoWork(void*) { return 0; }

}  // namespace

bool Chromabind::CollectNodes() {
    // A fresh list: the last run's may have been far larger.
    nodes = translate::CollectTranslatableNodes(ip->GetRootNode());
    return !nodes.empty();
}

// Gives nodes the material that the table holds for their wire colour. A cancel ends the loop
// early but keeps what was assigned so far as one undo step; false means that no node was given a
// material.
bool Chromabind::Translate(HostWindow window) {
    assert(ip && "the utility is open");
    ResetTable();
    if (ip->GetSceneMtls().Count() == 0) {
        ui::ShowError(windows_, window, "No material defined in scene library!");
        return false;
    }
    if (!CollectNodes()) {
        ui::ShowError(windows_, window, "No translatable nodes in the scene!");
        return false;
    }
    if (!LoadTable(window) || !BindMaterials(window)) return false;

    // Declared before the display, so on an early return the display is destroyed first and the
    // group last.
    translate::UndoGroup undo;
    translate::ProgressDisplay progress(*ip);
    // Refused: nothing changed yet, and the group is cancelled, leaving no empty step.
    if (!progress.Start("Updating nodes ...", 1, NoWork, nullptr)) return false;
    const std::int64_t count = static_cast<std::int64_t>(nodes.size());
    int lastPercent = -1;
    long long assigned = 0;
    long long notSet = 0;
    // The first k of the next percent: the division runs once a percent, not once a node.
    std::int64_t nextPercentAt = 0;
    for (std::int64_t k = 0; k < count; ++k) {
        if (k == nextPercentAt) {
            const int percent = translate::PercentDone(k, count);
            if (percent != lastPercent) {
                ip->ProgressUpdate(percent, 1, nullptr);
                lastPercent = percent;
            }
            // Rounded up: with 300 nodes, percent 0 gives (300 + 99) / 100 = 3. With 3 nodes, k =
            // 1 is 33 percent and gives (102 + 99) / 100 = 2, so percents that no node reaches are
            // passed over.
            nextPercentAt = ((percent + 1) * count + 99) / 100;
        }
        if (ip->GetCancel()) break;
        INode* node = nodes[static_cast<std::size_t>(k)];
        // Comes after the progress step, so skipped nodes still move the bar.
        if (!options.updateAll && node->GetMtl()) continue;
        const int aci = AciFilter::MatchAci(node->GetWireColor(), options.strict != 0,
                                            options.filter != 0);
        if (aci == AciFilter::kNoAci) continue;
        assert(aci >= 1 && aci <= 255 && "matching yields ACI numbers 1 to 255");
        const TableEntry& entry = table[static_cast<std::size_t>(aci)];
        // A defined entry whose material is missing is neither assigned nor counted in notSet.
        if (!entry.Defined()) {
            ++notSet;
        } else if (!entry.missing) {
            node->SetMtl(entry.material);
            ++assigned;
        }
    }
    if (assigned > 0) ip->ForceCompleteRedraw(1);
    // The display ends first, so a listener told of the end cannot find the new undo step on the
    // stack yet.
    progress.End();
    undo.Accept("Chromabind");
    if (options.verbose && notSet > 0) {
        ui::ShowInfo(windows_, window,
                     ui::WithCount("material of %d node(s) could't be set!", notSet));
    }
    return true;
}
