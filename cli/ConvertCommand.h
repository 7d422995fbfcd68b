#pragma once
#include <iosfwd>
#include <string>

#include "cli/GltfOptions.h"
#include "cli/Subcommand.h"

namespace cli {

// chromabind convert IN OUT [--materials LIBRARY.json] [--units UNIT] [--no-filter]
//                    [--merge none|layer|material] [--smooth DEGREES]
class ConvertCommand final : public Subcommand {
public:
    void Register(CLI::App& app) override;
    // 0: written; 2: a usage error, or a file that could not be read or written.
    int Run(std::ostream& out, std::ostream& err) override;

private:
    std::string inputPath_;
    std::string outputPath_;
    std::string materialsPath_;
    std::string units_;
    bool noFilter_ = false;
    GltfOutputOptions gltf_;
};

}  // namespace cli
