/*
 * Adds the glTF options to a command and later checks that they suit the output. The option
 * pointers stored at registration let GltfOptionsUsage ask whether the user gave them.
 */
#include "cli/GltfOptions.h"

#include <CLI/CLI.hpp>

#include "gltf/GltfFile.h"

namespace cli {

void AddGltfOptions(CLI::App& command, GltfOutputOptions& options) {
    // The callback writes through a reference, so options must outlive the parse. Its dereference
    // relies on the IsMember check, which turns other names away first.
    options.merge = command
                        .add_option_function<std::string>(
                            "--merge",
                            [&options](const std::string& name) { options.write.merge = *gltf::MergeNamed(name); },
                            "glTF output: a node per layer (layer, the default), per material "
                            "(material) or per entity (none)")
                        ->check(CLI::IsMember({"none", "layer", "material"}))
                        ->option_text("none|layer|material");
    options.smooth = command
                         .add_option("--smooth", options.write.smoothDegrees,
                                     "glTF output: faces meeting at less than DEGREES share smooth "
                                     "normals (default 0: flat)")
                         ->check(CLI::Range(0.0, 180.0))
                         ->option_text("DEGREES");
}

std::string GltfOptionsUsage(const GltfOutputOptions& options, const std::string& outputPath) {
    if (gltf::ContainerFor(outputPath)) return {};
    for (const CLI::Option* option : {options.merge, options.smooth}) {
        // The count tells a given option from a default: --smooth 0 is still refused for x.json. A
        // pointer is null until AddGltfOptions has run.
        if (option && option->count() > 0) {
            return option->get_name() + " is for a glTF output (.glb, .gltf), not " +
                   (outputPath.empty() ? std::string("a run without --output") : "\"" + outputPath + "\"");
        }
    }
    return {};
}

}  // namespace cli
