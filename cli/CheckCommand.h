#pragma once
#include <string>

#include <CLI/CLI.hpp>

// chromabind check TABLE [--scene SCENE] [--no-strict] [--no-filter]
class CheckCommand {
public:
    void Register(CLI::App& app);
    bool Selected() const { return command_ && command_->parsed(); }
    // 0: the table reads without a question; 1: the run would ask or stop; 2: the scene
    // file could not be read.
    int Run();

private:
    CLI::App* command_ = nullptr;
    std::string tablePath_;
    std::string scenePath_;
    bool noStrict_ = false;
    bool noFilter_ = false;
};
