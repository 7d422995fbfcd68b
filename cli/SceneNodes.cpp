/*
 * Collects a scene's nodes with the translation core and pairs each with the ACI its wire colour
 * matches. MatchSceneNodes gives the core a window system that shows nothing and a host over the
 * scene in memory. NodeList puts nodes into a short text for messages, using a node's place in the
 * tree when it has no name.
 */
#include "cli/SceneNodes.h"

#include <utility>

#include "aci/AciFilter.h"
#include "cli/Diagnostic.h"
#include "scene/MemoryHost.h"
#include "scene/ScenePlace.h"
#include "translate/Chromabind.h"
#include "ui/WindowSystem.h"

namespace {

// Collecting nodes shows nothing; a box or dialog asked for here would be a fault.
class NoWindows final : public ui::WindowSystem {
public:
    int ShowMessageBox(HostWindow, const std::string&, const std::string&, unsigned) override {
        return ui::kIdNo;
    }
    bool RunOpenFileDialog(ui::OpenFileRequest&) override { return false; }
    unsigned long LastDialogError() override { return 0; }
};

// Child positions from the root down to node; empty when node is not in the scene.
std::vector<std::size_t> PositionsOf(const scene::Scene& scene, const scene::Node* node) {
    // A depth-first walk with its own stack, so a deep scene cannot exhaust the call stack. Each
    // pair holds a node and the index of the child to visit next.
    std::vector<std::pair<const scene::Node*, std::size_t>> path{{&scene.Root(), 0}};
    while (!path.empty()) {
        auto& [current, next] = path.back();
        if (current == node) break;
        if (next < current->Children().size()) {
            // next is advanced before emplace_back can move the stack's storage. After that
            // current and next may dangle, so the loop starts over at once.
            path.emplace_back(current->Children()[next++], 0);
            continue;
        }
        path.pop_back();
    }
    std::vector<std::size_t> positions;
    // Each next already points past the child taken, hence the 1 subtracted: below the root's
    // third child it is 3, and the position is 2. The root has no position, so it gives an empty
    // list too.
    for (std::size_t i = 1; i < path.size(); ++i) positions.push_back(path[i - 1].second - 1);
    return positions;
}

std::string LabelOf(const scene::Scene& scene, const scene::Node* node) {
    if (!node->Name().empty()) return Quoted(node->Name());
    return scene::NodePlace(PositionsOf(scene, node));
}

}  // namespace

std::vector<MatchedNode> MatchSceneNodes(scene::Scene& scene, bool strict, bool filtered) {
    NoWindows windows;
    // Declared before core, which keeps a pointer to it, so that it is destroyed after core.
    scene::MemoryHost host(scene);
    Chromabind core(windows);
    core.ip = &host;
    core.CollectNodes();
    std::vector<MatchedNode> matched;
    matched.reserve(core.nodes.size());
    for (INode* node : core.nodes) {
        const PackedColor wire = node->GetWireColor();
        // The scene's host hands out its own nodes.
        matched.push_back({static_cast<scene::Node*>(node),
                           AciFilter::MatchAci(wire, strict, filtered),
                           AciFilter::FindExact(wire, filtered) != 0});
    }
    return matched;
}

std::string NodeList(const scene::Scene& scene, const std::vector<const scene::Node*>& nodes,
                     std::size_t shown) {
    std::string text;
    for (std::size_t i = 0; i < nodes.size() && i < shown; ++i) {
        if (i > 0) text += ", ";
        text += LabelOf(scene, nodes[i]);
    }
    // Five nodes with shown at 3 read "a, b, c and 2 more".
    if (nodes.size() > shown) text += " and " + std::to_string(nodes.size() - shown) + " more";
    return text;
}
