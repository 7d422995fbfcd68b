#pragma once
#include <string>

#include <CLI/CLI.hpp>

// chromabind translate SCENE [TABLE] [--output FILE] [--update-all] [--no-strict]
//                      [--no-filter] [--quiet] [--yes] [--report]
class TranslateCommand {
public:
    void Register(CLI::App& app);
    bool Selected() const { return command_ && command_->parsed(); }
    int Run();

private:
    CLI::App* command_ = nullptr;
    std::string scenePath_;
    std::string tablePath_;
    std::string outputPath_;
    bool updateAll_ = false;
    bool noStrict_ = false;
    bool noFilter_ = false;
    bool quiet_ = false;
    bool yes_ = false;
    bool report_ = false;
};
