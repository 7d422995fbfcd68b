#pragma once
#include <iosfwd>
#include <string>

#include "cli/Subcommand.h"

namespace cli {

// chromabind draft SCENE [--output TABLE|-] [--layers LAYERS.txt|-] [--materials LIBRARY.json]
//                  [--no-strict] [--no-filter]
class DraftCommand final : public Subcommand {
public:
    void Register(CLI::App& app) override;
    // 0: drafted; 1: the scene has no translatable node, or with --layers none on a
    // layer; 2: a usage error, or a file that could not be read or written.
    int Run(std::ostream& out, std::ostream& err) override;

private:
    // An output that names an input or the other output; empty for none.
    std::string UsageError() const;

    std::string scenePath_;
    std::string outputPath_;
    std::string layersPath_;
    std::string materialsPath_;
    bool noStrict_ = false;
    bool noFilter_ = false;
};

}  // namespace cli
