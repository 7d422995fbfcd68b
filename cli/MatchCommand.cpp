#include "cli/MatchCommand.h"

#include <signal.h>
#include <unistd.h>

#include <cstring>
#include <iostream>

#include <CLI/CLI.hpp>

#include "aci/AciFilter.h"
#include "cli/LineReader.h"
#include "cli/OutputBlock.h"
#include "tabletools/ColourText.h"

namespace cli {

namespace {

// One answer line per colour; what cannot be read is reported on the side.
class Answers {
public:
    Answers(bool strict, bool filtered, std::ostream& out, std::ostream& err)
        : strict_(strict), filtered_(filtered), out_(out), err_(err) {}

    // line: the line number in standard input, or kArgument.
    void Answer(std::string_view text, std::uint64_t line) {
        const std::uint32_t colour = tabletools::ParseColourValue(text);
        if (colour != tabletools::kNotAColour) {
            out_.AppendNumber(static_cast<std::uint64_t>(AciFilter::MatchAci(colour, strict_, filtered_)));
        } else {
            Unreadable(text, line);
        }
        out_.Append('\n');
    }

    // Writes the answers so far; false once standard output is gone (reported then).
    bool Flush() {
        const std::string failure = out_.Flush();
        err_.Flush();
        if (failure.empty()) return true;
        err_.Append("chromabind match: writing to standard output failed: ");
        err_.Append(failure);
        err_.Append('\n');
        err_.Flush();
        outputFailed_ = true;
        return false;
    }

    int Status() const { return outputFailed_ || unreadable_ ? 2 : 0; }

    static constexpr std::uint64_t kArgument = 0;

private:
    // Built of whole pieces: a line that cannot be read costs about what a good one does.
    void Unreadable(std::string_view text, std::uint64_t line) {
        unreadable_ = true;
        if (line == kArgument) {
            err_.Append(R"(chromabind match: expected "#RRGGBB" or "R,G,B", got ")");
        } else {
            err_.Append("chromabind match: standard input, line ");
            err_.AppendNumber(line);
            err_.Append(R"(: expected "#RRGGBB" or "R,G,B", got ")");
        }
        err_.Append(text);
        err_.Append("\"\n");
    }

    bool strict_;
    bool filtered_;
    OutputBlock out_;
    OutputBlock err_;
    bool unreadable_ = false;
    bool outputFailed_ = false;
};

// A reader that went away is a failed write to report, not a signal that ends the process.
void IgnoreBrokenPipes() { signal(SIGPIPE, SIG_IGN); }

}  // namespace

void MatchCommand::Register(CLI::App& app) {
    command_ = app.add_subcommand("match", "Print the ACI number of each colour (0: none matched)");
    command_->add_flag("--no-strict", noStrict_, "Let other colours take the nearest palette colour");
    command_->add_flag("--no-filter", noFilter_, "Match against the plain palette");
    command_->add_option("COLOUR", colours_,
                         "\"#RRGGBB\" or \"R,G,B\"; without any, one per line from standard input");
    command_->footer(
        "One line per colour: its ACI number, or an empty line for a colour that cannot be "
        "read, which is reported on standard error (with its line number) and makes the exit "
        "status 2.");
}

int MatchCommand::Run(std::ostream& out, std::ostream& err) {
    IgnoreBrokenPipes();
    std::ios::sync_with_stdio(false);
    Answers answers(!noStrict_, !noFilter_, out, err);
    if (!colours_.empty()) {
        for (const auto& text : colours_) answers.Answer(text, Answers::kArgument);
        answers.Flush();
        return answers.Status();
    }
    // Answers go out after each block read: at once for a line typed on a terminal,
    // in large writes for a pipe or a file.
    LineReader input(STDIN_FILENO);
    std::uint64_t number = 0;
    while (input.Fill()) {
        while (const auto line = input.NextLine()) answers.Answer(*line, ++number);
        if (!answers.Flush()) return answers.Status();
    }
    if (input.Error() != 0) {
        err << "chromabind match: reading standard input failed: " << std::strerror(input.Error()) << '\n';
        return 2;
    }
    return answers.Status();
}

}  // namespace cli
