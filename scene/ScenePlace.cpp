#include "scene/ScenePlace.h"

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

std::string NodePlace(const std::vector<std::size_t>& childPositions) {
    std::string place = "root";
    const std::size_t levels = childPositions.size();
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
