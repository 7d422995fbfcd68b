#pragma once
// The options that say how a glTF output is written: what is merged, how it is shaded.
#include <string>

#include "gltf/WriteOptions.h"

namespace CLI {
class App;
class Option;
}  // namespace CLI

namespace cli {

struct GltfOutputOptions {
    gltf::WriteOptions write;
    CLI::Option* merge = nullptr;
    CLI::Option* smooth = nullptr;
};

// --merge none|layer|material and --smooth DEGREES.
void AddGltfOptions(CLI::App& command, GltfOutputOptions& options);

// Empty when the options fit the output; otherwise why not (they were given for an
// output that is not glTF).
std::string GltfOptionsUsage(const GltfOutputOptions& options, const std::string& outputPath);

}  // namespace cli
