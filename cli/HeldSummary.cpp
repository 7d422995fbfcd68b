/*
 * Decides box by box whether to show a message now or queue it until Release or Drop.
 */
#include "cli/HeldSummary.h"

namespace cli {

void HeldSummary::Release() {
    holding_ = false;
    for (const Box& box : held_) windows_.ShowMessageBox(box.owner, box.text, box.caption, box.style);
    held_.clear();
}

void HeldSummary::Drop() {
    holding_ = false;
    held_.clear();
}

int HeldSummary::ShowMessageBox(HostWindow owner, const std::string& text,
                                const std::string& caption, unsigned style) {
    // The low four bits of style select the buttons.
    const bool information = (style & 0xF) == ui::kMbOk && (style & ui::kMbIconInformation);
    if (!holding_ || !information) return windows_.ShowMessageBox(owner, text, caption, style);
    held_.push_back({owner, text, caption, style});
    // OK is the sole answer such a box can give.
    return ui::kIdOk;
}

}  // namespace cli
