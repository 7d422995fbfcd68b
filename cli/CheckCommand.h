#pragma once
#include <iosfwd>
#include <string>

#include "cli/Subcommand.h"

namespace cli {

// chromabind check TABLE [--scene SCENE] [--materials LIBRARY.json] [--no-strict] [--no-filter]
class CheckCommand final : public Subcommand {
public:
    void Register(CLI::App& app) override;
    // 0: no error; 1: an error (the run would ask or stop, or reads a name that cannot be
    // what was meant); 2: the scene file could not be read.
    int Run(std::ostream& out, std::ostream& err) override;

private:
    std::string tablePath_;
    std::string scenePath_;
    std::string materialsPath_;
    bool noStrict_ = false;
    bool noFilter_ = false;
};

}  // namespace cli
