/*
 * Tells what a drafted table leaves open, in a fixed order: remarks on its lines, then the nodes
 * that strict matching skipped, then a one-line summary. ReportDraft drives the helpers, which
 * write straight to the stream and keep no state. The summary appears for an empty draft too.
 */
#include "cli/DraftReport.h"

#include "cli/Diagnostic.h"
#include "cli/SceneNodes.h"

namespace {

std::string OnNodes(const scene::Scene& scene, const MaterialUse& use) {
    return Quoted(use.name) + " on " +
           CountOf(static_cast<long long>(use.nodes.size()), "node", "nodes") + " (" +
           NodeList(scene, use.nodes) + ")";
}

void ReportLine(std::ostream& out, const scene::Scene& scene, const std::string& prefix,
                const DraftLine& line) {
    // front() below needs at least one use; a line without uses has nothing to remark on.
    if (line.uses.empty()) return;
    const MaterialUse& first = line.uses.front();
    if (!line.unwritable.empty()) {
        out << prefix << "material name " << Quoted(first.name) << " " << line.unwritable
            << ", so it cannot be written as a table line; the name is left empty\n";
    }
    // A single use leaves no choice to explain, though its unwritable name was still reported
    // above.
    if (line.uses.size() < 2) return;
    // An unwritable name was not proposed, so the first use is called the most used instead; the
    // wording relies on uses being in that order.
    out << prefix << (line.unwritable.empty() ? "proposed " : "most used ") << OnNodes(scene, first)
        << "; also on this number:";
    for (std::size_t i = 1; i < line.uses.size(); ++i)
        out << (i > 1 ? "," : "") << " " << OnNodes(scene, line.uses[i]);
    out << '\n';
}

void ReportSummary(std::ostream& out, const std::string& sceneFile, const TableDraft& draft) {
    std::string unnamed;
    for (const DraftLine& line : draft.lines) {
        if (!line.name.empty()) continue;
        unnamed += (unnamed.empty() ? " " : ", ") + std::to_string(line.aci);
    }
    out << sceneFile << ": "
        << CountOf(static_cast<long long>(draft.lines.size()), "ACI number", "ACI numbers")
        << " drafted";
    if (!unnamed.empty()) out << "; names to fill in for ACI" << unnamed;
    out << '\n';
}

}  // namespace

void ReportDraft(std::ostream& out, const scene::Scene& scene, const std::string& sceneFile,
                 const TableDraft& draft, bool filtered) {
    for (const DraftLine& line : draft.lines)
        ReportLine(out, scene, sceneFile + ": ACI " + std::to_string(line.aci) + ": ", line);
    if (!draft.unmatched.empty()) {
        const bool one = draft.unmatched.size() == 1;
        out << sceneFile << ": "
            << CountOf(static_cast<long long>(draft.unmatched.size()), "node gets", "nodes get")
            << " no line, as strict matching skips " << (one ? "its colour" : "their colours")
            << " outside the " << (filtered ? "filtered" : "plain")
            << " palette: " << NodeList(scene, draft.unmatched) << '\n';
    }
    ReportSummary(out, sceneFile, draft);
}
