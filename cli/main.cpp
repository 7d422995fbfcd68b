// chromabind: the plug-in's translation on scene files and DXF drawings, from a terminal.
#include <cstdio>
#include <exception>
#include <iostream>
#include <new>
#include <string>

#include <CLI/CLI.hpp>

#include "cli/CheckCommand.h"
#include "cli/ConvertCommand.h"
#include "cli/DraftCommand.h"
#include "cli/MatchCommand.h"
#include "cli/ProcessEnd.h"
#include "cli/StandardOutput.h"
#include "cli/TranslateCommand.h"
#include "version/Version.h"

namespace {

// "chromabind 4.0.0.16", with the commit when built from a checkout.
std::string VersionText() {
    std::string text = "chromabind " CHROMABIND_VERSION;
    const std::string commit = CHROMABIND_COMMIT;
    if (!commit.empty()) text += " (commit " + commit + ")";
    return text;
}

int RunCommand(int argc, char** argv) {
    CLI::App app{"Chromabind: materials for CAD drawings by the ACI numbers of their colours",
                 "chromabind"};
    app.require_subcommand(1);
    app.set_version_flag("--version", VersionText(), "Print the version and exit");
    cli::TranslateCommand translate;
    cli::MatchCommand match;
    cli::CheckCommand check;
    cli::DraftCommand draft;
    cli::ConvertCommand convert;
    cli::Subcommand* const subcommands[] = {&translate, &match, &check, &draft, &convert};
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

// What could not reach standard output fails the command, unless it was cancelled.
int WithStandardOutput(int status) {
    if (!cli::StandardOutputWritten() && status != cli::kCancelledStatus) return 2;
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    cli::TakeStandardOutputErrors();
    try {
        return cli::EndProcess(WithStandardOutput(RunCommand(argc, argv)));
    } catch (const std::bad_alloc&) {
        std::fprintf(stderr, "chromabind: not enough memory for what the command was doing\n");
    } catch (const std::exception& error) {
        // Only the system throws here (out of memory, say): report it rather than abort.
        std::fprintf(stderr, "chromabind: %s\n", error.what());
    } catch (...) {
        std::fprintf(stderr, "chromabind: unexpected failure\n");
    }
    return 2;
}
