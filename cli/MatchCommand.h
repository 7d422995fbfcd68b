#pragma once
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "cli/Subcommand.h"

// chromabind match [--no-strict] [--no-filter] [COLOUR ...]
class MatchCommand final : public Subcommand {
public:
    void Register(CLI::App& app) override;
    int Run() override;

private:
    bool noStrict_ = false;
    bool noFilter_ = false;
    std::vector<std::string> colours_;
};
