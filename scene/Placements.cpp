/*
 * Marks the nodes that others place, turns places into text and back, and finds a node that is
 * shown inside itself. PlacesOfPlaced uses the marks of PlacedNodes to choose the nodes whose
 * places it spells, and NodeAtPlace reads the same spelling back. Per-node facts lie in vectors
 * indexed by Node::Index, so a node's index must be below NodeCount. The walks keep stacks of
 * their own, so depth costs heap and not call stack.
 */
#include "scene/Placements.h"

#include <charconv>

namespace scene {

std::vector<bool> PlacedNodes(const Scene& scene) {
    std::vector<bool> placed(scene.NodeCount(), false);
    for (std::size_t i = 0; i < scene.NodeCount(); ++i) {
        const NodeDetail* detail = scene.NodeAt(i).Detail();
        if (detail && detail->placesBlock) placed[detail->placesBlock->Index()] = true;
    }
    return placed;
}

std::unordered_map<const Node*, std::string> PlacesOfPlaced(const Scene& scene) {
    const std::vector<bool> placed = PlacedNodes(scene);
    // Each node's parent and position among its children, from one walk; the places are
    // spelled only for the few nodes placed, not for every node of a large drawing.
    constexpr std::size_t kNoParent = static_cast<std::size_t>(-1);
    struct Step {
        std::size_t parent;  // a node index
        std::size_t position;
    };
    // The root is nobody's child and so keeps kNoParent, which ends the climb below.
    std::vector<Step> steps(scene.NodeCount(), {kNoParent, 0});
    std::vector<const Node*> stack{&scene.Root()};
    std::vector<const Node*> found;
    while (!stack.empty()) {
        const Node* node = stack.back();
        stack.pop_back();
        const auto& children = node->Children();
        for (std::size_t i = 0; i < children.size(); ++i) {
            steps[children[i]->Index()] = {node->Index(), i};
            stack.push_back(children[i]);
        }
        if (placed[node->Index()]) found.push_back(node);
    }
    std::unordered_map<const Node*, std::string> places;
    std::vector<std::size_t> positions;
    for (const Node* node : found) {
        positions.clear();
        // The climb meets the deepest level first: for child 0 of the root's child 2 it gathers
        // {0, 2}, and the reverse loop spells root.children[2].children[0].
        for (std::size_t at = node->Index(); steps[at].parent != kNoParent; at = steps[at].parent) {
            positions.push_back(steps[at].position);
        }
        std::string place = "root";
        for (auto it = positions.rbegin(); it != positions.rend(); ++it) {
            place += ".children[" + std::to_string(*it) + "]";
        }
        places.emplace(node, std::move(place));
    }
    return places;
}

Node* NodeAtPlace(Scene& scene, std::string_view place) {
    constexpr std::string_view kRoot = "root", kLevel = ".children[";
    if (place.substr(0, kRoot.size()) != kRoot) return nullptr;
    place.remove_prefix(kRoot.size());
    Node* node = &scene.Root();
    while (!place.empty()) {
        if (place.substr(0, kLevel.size()) != kLevel) return nullptr;
        place.remove_prefix(kLevel.size());
        std::size_t position = 0;
        const auto [end, error] = std::from_chars(place.data(), place.data() + place.size(), position);
        // An end at the text's end is refused before *end is read; a number too large for size_t
        // comes back as an error.
        if (error != std::errc() || end == place.data() || end == place.data() + place.size() || *end != ']')
            return nullptr;
        place.remove_prefix(static_cast<std::size_t>(end - place.data()) + 1);
        if (position >= node->Children().size()) return nullptr;
        node = node->Children()[position];
    }
    return node;
}

const Node* PlacedInItself(const Scene& scene) {
    // Depth first over children and placements: a node met again while it is on the
    // way down is shown inside itself.
    enum : char { kNew, kOnTheWay, kDone };
    std::vector<char> state(scene.NodeCount(), kNew);
    struct Step {
        const Node* node;
        std::size_t next;  // children, then the placed node
    };
    std::vector<Step> stack{{&scene.Root(), 0}};
    state[0] = kOnTheWay;
    while (!stack.empty()) {
        Step& top = stack.back();
        const auto& children = top.node->Children();
        const Node* next = nullptr;
        // With two children and a placement, next runs 0 and 1 for the children, 2 for the placed
        // node, and at 3 the node is done.
        if (top.next < children.size()) {
            next = children[top.next];
        } else if (top.next == children.size() && top.node->Detail() && top.node->Detail()->placesBlock) {
            next = top.node->Detail()->placesBlock;
        } else {
            state[top.node->Index()] = kDone;
            stack.pop_back();
            continue;
        }
        // Counted before the push, which may move the stack and leave top dangling.
        ++top.next;
        if (state[next->Index()] == kOnTheWay) return next;
        // All that a done node reaches was searched without a loop, so a block placed many times
        // is walked once.
        if (state[next->Index()] == kDone) continue;
        state[next->Index()] = kOnTheWay;
        stack.push_back({next, 0});
    }
    return nullptr;
}

}  // namespace scene
