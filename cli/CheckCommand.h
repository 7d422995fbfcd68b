#pragma once
#include <iosfwd>
#include <string>

#include "cli/Subcommand.h"

namespace cli {

// chromabind check TABLE [--scene SCENE] [--materials LIBRARY.json] [--no-strict] [--no-filter]
class CheckCommand final : public Subcommand {
public:
    void Register(CLI::App& app) override;
    // 0: the table reads without a question; 1: the run would ask or stop; 2: the scene
    // file could not be read.
    int Run(std::ostream& out, std::ostream& err) override;

private:
    std::string tablePath_;
    std::string scenePath_;
    std::string materialsPath_;
    bool noStrict_ = false;
    bool noFilter_ = false;
};

}  // namespace cli
