/*
 * Compares the scene's materials before and after a run and words the result as one line. Start
 * has to be called before the run and Changed after it, and both go by node index, so nodes must
 * keep their places in between.
 */
#include "winhost/app/RunReport.h"

#include "scene/Scene.h"

namespace winhost {

void RunReport::Start(const scene::Scene& scene) {
    before_.clear();
    before_.reserve(scene.NodeCount());
    for (std::size_t i = 0; i < scene.NodeCount(); ++i) {
        before_.push_back(scene.NodeAt(i).AssignedMtl());
    }
}

long RunReport::Changed(const scene::Scene& scene) const {
    long changed = 0;
    for (std::size_t i = 0; i < scene.NodeCount(); ++i) {
        // Nodes added during the run had no material before it.
        const Mtl* before = i < before_.size() ? before_[i] : nullptr;
        // The pointers are compared and never followed. A node that got its old material back does
        // not count.
        if (scene.NodeAt(i).AssignedMtl() != before) ++changed;
    }
    return changed;
}

long MaterialTakers(const scene::Scene& scene) {
    long takers = 0;
    for (std::size_t i = 0; i < scene.NodeCount(); ++i) {
        const scene::Node& node = scene.NodeAt(i);
        // HasObject comes first, so a node without an object is not asked for its class.
        if (node.IsRenderable() && node.HasObject() && node.ObjectClass() == GEOMOBJECT_CLASS_ID) {
            ++takers;
        }
    }
    return takers;
}

std::string Grouped(long number) {
    std::string digits = std::to_string(number < 0 ? -number : number);
    // Works from the right, so the places still to come do not shift: 1234567 gets commas at 4 and
    // then 1. The signed position starts at zero or below for up to three digits, which skips the
    // loop.
    for (auto at = static_cast<long>(digits.size()) - 3; at > 0; at -= 3) {
        digits.insert(static_cast<std::size_t>(at), ",");
    }
    return number < 0 ? "-" + digits : digits;
}

namespace {

std::string Nodes(long count) { return Grouped(count) + (count == 1 ? " node" : " nodes"); }

}  // namespace

std::string Summary(const RunOutcome& outcome) {
    std::string text = outcome.name + ": ";
    // A cancelled run is told first, whether or not anything changed: "cancelled after 1,200 of
    // 80,096 nodes, 300 changed".
    if (outcome.cancelled) {
        text += "cancelled after " + Grouped(outcome.handled) + " of " + Nodes(outcome.total) +
                ", " + Grouped(outcome.changed) + " changed";
    } else if (outcome.changed == 0) {
        text += "no node changed";
    } else {
        text += Nodes(outcome.changed) + " changed";
    }
    if (!outcome.undoLabel.empty()) {
        text += "; Edit > Undo " + outcome.undoLabel + " takes " +
                (outcome.changed == 1 ? "it" : "them") + " back";
    }
    return text;
}

}  // namespace winhost
