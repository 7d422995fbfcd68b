#pragma once
#include <string>

#include <CLI/CLI.hpp>

// chromabind draft SCENE [--output TABLE] [--no-strict] [--no-filter]
class DraftCommand {
public:
    void Register(CLI::App& app);
    bool Selected() const { return command_ && command_->parsed(); }
    // 0: drafted; 1: the scene has no translatable node; 2: a file could not be read
    // or written.
    int Run();

private:
    CLI::App* command_ = nullptr;
    std::string scenePath_;
    std::string outputPath_;
    bool noStrict_ = false;
    bool noFilter_ = false;
};
