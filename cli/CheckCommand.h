#pragma once
#include <string>

#include <CLI/CLI.hpp>

#include "cli/Subcommand.h"

// chromabind check TABLE [--scene SCENE] [--no-strict] [--no-filter]
class CheckCommand final : public Subcommand {
public:
    void Register(CLI::App& app) override;
    // 0: the table reads without a question; 1: the run would ask or stop; 2: the scene
    // file could not be read.
    int Run() override;

private:
    std::string tablePath_;
    std::string scenePath_;
    bool noStrict_ = false;
    bool noFilter_ = false;
};
