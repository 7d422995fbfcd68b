/*
 * Holds what the command line sets for match: two switches that start off, and a colour list that
 * starts empty.
 */
#pragma once
#include <iosfwd>
#include <string>
#include <vector>

#include "cli/Subcommand.h"

namespace cli {

// chromabind match [--no-strict] [--no-filter] [COLOUR ...]
class MatchCommand final : public Subcommand {
public:
    void Register(CLI::App& app) override;
    int Run(std::ostream& out, std::ostream& err) override;

private:
    bool noStrict_ = false;
    bool noFilter_ = false;
    std::vector<std::string> colours_;
};

}  // namespace cli
