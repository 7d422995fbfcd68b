// chromabind: the plug-in's translation on scene files, from a terminal.
#include <cstdio>
#include <exception>
#include <iostream>

#include <CLI/CLI.hpp>

#include "cli/CheckCommand.h"
#include "cli/DraftCommand.h"
#include "cli/MatchCommand.h"
#include "cli/TranslateCommand.h"

namespace {

int RunCommand(int argc, char** argv) {
    CLI::App app{"Chromabind: materials for CAD drawings by the ACI numbers of their colours",
                 "chromabind"};
    app.require_subcommand(1);
    cli::TranslateCommand translate;
    cli::MatchCommand match;
    cli::CheckCommand check;
    cli::DraftCommand draft;
    cli::Subcommand* const subcommands[] = {&translate, &match, &check, &draft};
    for (cli::Subcommand* subcommand : subcommands) subcommand->Register(app);

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        return app.exit(error) == 0 ? 0 : 2;
    }
    for (cli::Subcommand* subcommand : subcommands) {
        if (subcommand->Selected()) return subcommand->Run(std::cout, std::cerr);
    }
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        return RunCommand(argc, argv);
    } catch (const std::exception& error) {
        // Only the system throws here (out of memory, say): report it rather than abort.
        std::fprintf(stderr, "chromabind: %s\n", error.what());
    } catch (...) {
        std::fprintf(stderr, "chromabind: unexpected failure\n");
    }
    return 2;
}
