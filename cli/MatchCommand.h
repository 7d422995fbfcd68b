#pragma once
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

// chromabind match [--no-strict] [--no-filter] [COLOUR ...]
class MatchCommand {
public:
    void Register(CLI::App& app);
    bool Selected() const { return command_ && command_->parsed(); }
    int Run();

private:
    CLI::App* command_ = nullptr;
    bool noStrict_ = false;
    bool noFilter_ = false;
    std::vector<std::string> colours_;
};
