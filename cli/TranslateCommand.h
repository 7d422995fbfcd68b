#pragma once
#include <cstddef>
#include <string>

#include <CLI/CLI.hpp>

#include "cli/Subcommand.h"

class TerminalHost;
class TerminalWindowSystem;
namespace scene {
class Scene;
}

// chromabind translate SCENE [TABLE] [--output FILE|-] [--update-all] [--no-strict]
//                      [--no-filter] [--quiet] [--yes] [--report]
class TranslateCommand final : public Subcommand {
public:
    void Register(CLI::App& app) override;
    // 0: the run reached its end; 1: it stopped early; 2: a usage error or a file that
    // could not be read or written; 130: cancelled with Ctrl-C.
    int Run() override;

private:
    // Says how the run ended and writes the output when it reached its end.
    int Finish(bool reachedEnd, std::size_t collected, const TerminalHost& host,
               const TerminalWindowSystem& windows, const scene::Scene& scene);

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
