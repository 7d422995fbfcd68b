/*
 * Finds the way from a root to a node as child positions, and spells such positions as a place for
 * messages.
 */
#include "scene/ScenePlace.h"

#include "scene/Node.h"

namespace scene {
namespace {

constexpr std::size_t kLeadingLevels = 4;
constexpr std::size_t kTrailingLevels = 6;

void AppendLevel(std::string& place, std::size_t position) {
    place += ".children[";
    place += std::to_string(position);
    place += ']';
}

}  // namespace

std::vector<std::size_t> PositionsOf(const Node& root, const Node* target) {
    struct Visit {
        const Node* node;
        std::size_t next;
    };
    std::vector<Visit> path{{&root, 0}};
    while (!path.empty() && path.back().node != target) {
        Visit& top = path.back();
        if (top.next == top.node->Children().size()) {
            path.pop_back();
            continue;
        }
        path.push_back(Visit{top.node->Children()[top.next++], 0});
    }
    std::vector<std::size_t> positions;
    // next was raised as each child was entered, so the position is one less. The last entry is
    // the target itself and adds none; a path emptied by a failed search adds none either.
    for (std::size_t i = 0; i + 1 < path.size(); ++i) positions.push_back(path[i].next - 1);
    return positions;
}

std::string NodePlace(const std::vector<std::size_t>& childPositions) {
    std::string place = "root";
    const std::size_t levels = childPositions.size();
    // Eleven levels are still spelled in full, since the gap would stand for a single level;
    // twelve give the first four, then <2 levels>, then the last six.
    if (levels <= kLeadingLevels + kTrailingLevels + 1) {
        for (std::size_t position : childPositions) AppendLevel(place, position);
        return place;
    }
    for (std::size_t i = 0; i < kLeadingLevels; ++i) AppendLevel(place, childPositions[i]);
    const std::size_t skipped = levels - kLeadingLevels - kTrailingLevels;
    place += ".<" + std::to_string(skipped) + " levels>";
    for (std::size_t i = levels - kTrailingLevels; i < levels; ++i) {
        AppendLevel(place, childPositions[i]);
    }
    return place;
}

}  // namespace scene
