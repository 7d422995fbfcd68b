#pragma once
#include <iosfwd>
#include <string>

#include "cli/Subcommand.h"

namespace cli {

// chromabind translate SCENE [TABLE] [--output FILE] [--materials LIBRARY.json]
//                      [--update-all] [--no-strict] [--no-filter] [--quiet] [--yes] [--report]
class TranslateCommand final : public Subcommand {
public:
    void Register(CLI::App& app) override;
    int Run(std::ostream& out, std::ostream& err) override;

private:
    std::string scenePath_;
    std::string tablePath_;
    std::string outputPath_;
    std::string materialsPath_;
    bool updateAll_ = false;
    bool noStrict_ = false;
    bool noFilter_ = false;
    bool quiet_ = false;
    bool yes_ = false;
    bool report_ = false;
};

}  // namespace cli
