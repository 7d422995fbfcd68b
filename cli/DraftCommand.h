#pragma once
#include <iosfwd>
#include <string>

#include "cli/Subcommand.h"

namespace cli {

// chromabind draft SCENE [--output TABLE] [--materials LIBRARY.json] [--no-strict] [--no-filter]
class DraftCommand final : public Subcommand {
public:
    void Register(CLI::App& app) override;
    // 0: drafted; 1: the scene has no translatable node; 2: a file could not be read
    // or written.
    int Run(std::ostream& out, std::ostream& err) override;

private:
    std::string scenePath_;
    std::string outputPath_;
    std::string materialsPath_;
    bool noStrict_ = false;
    bool noFilter_ = false;
};

}  // namespace cli
