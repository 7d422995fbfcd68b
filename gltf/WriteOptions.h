#pragma once
// How a scene becomes a glTF file: which nodes are merged, how normals are shaded and in
// what unit the scene's coordinates are.
#include <optional>
#include <string_view>

namespace gltf {

enum class Merge {
    None,      // a node per scene node, as the scene has them
    Layer,     // a node per layer (a child of the root) with its meshes merged
    Material,  // a node per material for the whole scene
};

struct WriteOptions {
    Merge merge = Merge::Layer;
    // Faces that meet at a vertex and turn less than this many degrees from each other
    // share a smoothed normal there; 0 keeps every face flat.
    double smoothDegrees = 0;
    // glTF is in metres.
    double metresPerUnit = 1;
};

// "none", "layer", "material"; none for any other text.
std::optional<Merge> MergeNamed(std::string_view name);
const char* NameOf(Merge merge);

}  // namespace gltf
