#pragma once
// Large scenes and their tables, shared by the stress tests, the fuzzers and the
// benchmarks.
#include <cstddef>
#include <string>
#include <vector>

#include "host/HostTypes.h"
#include "scene/Scene.h"

namespace scale {

enum class Shape {
    // Each node the only child of the one before: as deep as it is large.
    Chain,
    // Every node a child of the root.
    Wide,
};

// Adds count geometric nodes under the root, named by their number, their wire colours
// taken from wires in turn.
void AddGeometry(scene::Scene& scene, Shape shape, std::size_t count,
                 const std::vector<PackedColor>& wires);

// The colours of ACI 1 to 255, as the plain or the filtered palette has them.
std::vector<PackedColor> PaletteColours(bool filtered);

// count colours drawn evenly from all 2^24, the same for the same seed.
std::vector<PackedColor> RandomColours(std::size_t count, unsigned seed);

// Adds a material "ACI n" for each n from 1 to 255 and answers the table text that
// names them: one line each, LF line ends.
std::string AddAciMaterials(scene::Scene& scene);

// The first difference between two scenes, described; empty when they are the same:
// the material library, its directory and every node with its place in the hierarchy.
std::string SceneDifference(const scene::Scene& expected, const scene::Scene& actual);

}  // namespace scale
