/*
 * Turns a merge mode into its option text and back, matching against NameOf's own strings so that
 * each spelling stands once.
 */
#include "gltf/WriteOptions.h"

namespace gltf {
namespace {

// MergeNamed finds only the modes listed here.
constexpr Merge kMerges[] = {Merge::None, Merge::Layer, Merge::Material};

}  // namespace

const char* NameOf(Merge merge) {
    switch (merge) {
        case Merge::None:
            return "none";
        case Merge::Layer:
            return "layer";
        case Merge::Material:
            return "material";
    }
    return "";
}

std::optional<Merge> MergeNamed(std::string_view name) {
    for (Merge merge : kMerges) {
        if (name == NameOf(merge)) return merge;
    }
    return std::nullopt;
}

}  // namespace gltf
