/*
 * Forwards boxes and file dialogs to the wrapped window system and writes one hint about missing
 * materials at most once. Watch has to supply the table before Offer can print; the open dialog
 * supplies the table's file name for the text. Each box shown gives Offer another chance until the
 * hint is out.
 */
#include "cli/BindingHints.h"

#include <algorithm>
#include <ostream>
#include <utility>

#include "tabletools/NameSuggestion.h"
#include "tabletools/ReportText.h"

namespace cli {

BindingHints::BindingHints(ui::WindowSystem& windows, std::ostream& out,
                           const scene::Scene& scene, std::string sceneFile,
                           std::string materialsFile)
    : windows_(windows),
      out_(out),
      scene_(scene),
      sceneFile_(std::move(sceneFile)),
      materialsFile_(std::move(materialsFile)) {}

void BindingHints::Offer() {
    if (offered_ || !table_) return;
    // Only binding sets the flags: before it, the table has nothing to say.
    const bool bound = std::any_of(table_->begin(), table_->end(),
                                   [](const TableEntry& entry) { return entry.missing; });
    // Returns without setting offered_, so a box shown before binding doesn't use up the one
    // chance.
    if (!bound) return;
    offered_ = true;
    out_ << tabletools::FormatBindingHint(
        tabletools::SuggestForMissing(*table_, scene_.Library(), tableFile_, sceneFile_),
        tableFile_, sceneFile_, materialsFile_);
}

int BindingHints::ShowMessageBox(HostWindow owner, const std::string& text,
                                 const std::string& caption, unsigned style) {
    const int answer = windows_.ShowMessageBox(owner, text, caption, style);
    // Comes after the wrapped call has returned, so the line follows the answer and can't change
    // it.
    Offer();
    return answer;
}

bool BindingHints::RunOpenFileDialog(ui::OpenFileRequest& request) {
    const bool chosen = windows_.RunOpenFileDialog(request);
    // A cancelled dialog leaves the name chosen earlier in place.
    if (chosen) tableFile_ = request.fileName;
    return chosen;
}

}  // namespace cli
