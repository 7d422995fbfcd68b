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
    std::unordered_map<const Node*, std::string> places;
    struct Visit {
        const Node* node;
        std::string place;
    };
    std::vector<Visit> stack{{&scene.Root(), "root"}};
    while (!stack.empty()) {
        Visit visit = std::move(stack.back());
        stack.pop_back();
        const auto& children = visit.node->Children();
        for (std::size_t i = 0; i < children.size(); ++i) {
            stack.push_back({children[i], visit.place + ".children[" + std::to_string(i) + "]"});
        }
        if (placed[visit.node->Index()]) places.emplace(visit.node, std::move(visit.place));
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
        if (top.next < children.size()) {
            next = children[top.next];
        } else if (top.next == children.size() && top.node->Detail() && top.node->Detail()->placesBlock) {
            next = top.node->Detail()->placesBlock;
        } else {
            state[top.node->Index()] = kDone;
            stack.pop_back();
            continue;
        }
        ++top.next;
        if (state[next->Index()] == kOnTheWay) return next;
        if (state[next->Index()] == kDone) continue;
        state[next->Index()] = kOnTheWay;
        stack.push_back({next, 0});
    }
    return nullptr;
}

}  // namespace scene
