#include "cli/MatchCommand.h"

#include <iostream>

#include <CLI/CLI.hpp>

#include "aci/AciFilter.h"
#include "tabletools/ColourText.h"

namespace cli {

void MatchCommand::Register(CLI::App& app) {
    command_ = app.add_subcommand("match", "Print the ACI number of each colour (0: none matched)");
    command_->add_flag("--no-strict", noStrict_, "Let other colours take the nearest palette colour");
    command_->add_flag("--no-filter", noFilter_, "Match against the plain palette");
    command_->add_option("COLOUR", colours_,
                         "\"#RRGGBB\" or \"R,G,B\"; without any, one per line from standard input");
}

int MatchCommand::Run(std::ostream& out, std::ostream& err) {
    const bool strict = !noStrict_;
    const bool filtered = !noFilter_;
    int status = 0;
    auto answer = [&](const std::string& text, const std::string& where) {
        const auto colour = tabletools::ParseColour(text);
        if (!colour) {
            err << "chromabind match: " << where << "expected \"#RRGGBB\" or \"R,G,B\", got \""
                      << text << "\"\n";
            status = 2;
            return;
        }
        out << AciFilter::MatchAci(*colour, strict, filtered) << '\n';
    };
    if (!colours_.empty()) {
        for (const auto& text : colours_) answer(text, "");
        return status;
    }
    // Millions of lines may come: no flush of the answers before each read.
    std::ios::sync_with_stdio(false);
    std::cin.tie(nullptr);
    std::string line;
    for (long number = 1; std::getline(std::cin, line); ++number) {
        answer(line, "standard input, line " + std::to_string(number) + ": ");
    }
    return status;
}

}  // namespace cli
