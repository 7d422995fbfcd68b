#include "cli/MatchCommand.h"

#include "cli/StandardOutput.h"

#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <iostream>

#include <CLI/CLI.hpp>

#include "aci/AciFilter.h"
#include "cli/LineReader.h"
#include "cli/OutputBlock.h"
#include "cli/OutputTarget.h"
#include "tabletools/ColourText.h"
#include "text/Quoted.h"

namespace cli {

namespace {

// The number of the line being read, kept as decimal text: counting up touches a digit
// or two, where writing a number out takes a division per digit, for every line.
class LineNumber {
public:
    void Next() {
        char* digit = std::end(digits_);
        while (digit != first_ && *(digit - 1) == '9') *--digit = '0';
        if (digit != first_) {
            ++*(digit - 1);
        } else if (first_ != std::begin(digits_)) {  // 10^20 lines take millennia
            *--first_ = '1';
        }
    }
    std::string_view Text() const {
        return std::string_view(first_, static_cast<std::size_t>(std::end(digits_) - first_));
    }

private:
    char digits_[20] = {};
    char* first_ = std::end(digits_);  // nothing yet: line 0
};

// "0\n" to "255\n", made once.
class AnswerTexts {
public:
    AnswerTexts() {
        for (int aci = 0; aci < AciFilter::kPaletteSize; ++aci) {
            texts_[aci].size = static_cast<std::size_t>(std::snprintf(texts_[aci].text, sizeof texts_[aci].text, "%d\n", aci));
        }
    }
    std::string_view Of(int aci) const { return std::string_view(texts_[aci].text, texts_[aci].size); }

private:
    struct Text {
        char text[5];
        std::size_t size;
    };
    Text texts_[AciFilter::kPaletteSize];
};

// One answer line per colour; what cannot be read is reported on the side.
class Answers {
public:
    Answers(bool strict, bool filtered, std::ostream& out, std::ostream& err)
        : strict_(strict), filtered_(filtered), out_(out), err_(err) {}

    void AnswerArgument(std::string_view text) {
        if (!AnswerColour(text)) {
            err_.Append(R"(chromabind match: expected "#RRGGBB" or "R,G,B", got ")");
            Quote(text);
        }
    }

    void AnswerLine(std::string_view text) {
        line_.Next();
        // Built of whole pieces: a line that cannot be read costs about what a good one does.
        if (!AnswerColour(text)) {
            err_.Append("chromabind match: standard input, line ");
            err_.Append(line_.Text());
            err_.Append(R"(: expected "#RRGGBB" or "R,G,B", got ")");
            Quote(text);
        }
    }

    // Writes the answers so far; false once standard output is gone (reported then).
    bool Flush() {
        const std::string failure = out_.Flush();
        err_.Flush();
        if (failure.empty()) return true;
        ReportStandardOutputFailure(failure.c_str());
        outputFailed_ = true;
        return false;
    }

    int Status() const { return outputFailed_ || unreadable_ ? 2 : 0; }

private:
    // Prints the answer line, an empty one for a text that is no colour.
    bool AnswerColour(std::string_view text) {
        const std::uint32_t colour = tabletools::ParseColourValue(text);
        if (colour == tabletools::kNotAColour) {
            unreadable_ = true;
            out_.Append('\n');
            return false;
        }
        out_.Append(answerTexts_.Of(AciFilter::MatchAci(colour, strict_, filtered_)));
        return true;
    }

    // Cut and escaped, so that one line of the input makes one line of the message; the
    // opening quote is already written.
    void Quote(std::string_view text) {
        // Most unreadable lines are short and plain: no copy of them to escape.
        if (text::QuotedAsItIs(text)) {
            err_.Append(text);
            err_.Append("\"\n");
            return;
        }
        quoted_.clear();
        text::AppendQuoted(quoted_, text);
        quoted_ += '\n';
        err_.Append(std::string_view(quoted_).substr(1));
    }

    bool strict_;
    bool filtered_;
    OutputBlock out_;
    OutputBlock err_;
    const AnswerTexts answerTexts_;
    LineNumber line_;
    // Reused for each unreadable text.
    std::string quoted_;
    bool unreadable_ = false;
    bool outputFailed_ = false;
};

// A reader that went away is a failed write to report, not a signal that ends the process.
void IgnoreBrokenPipes() { std::signal(SIGPIPE, SIG_IGN); }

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
    // Answers appended to the file they are read from would be read again, without end.
    if (colours_.empty() &&
        ToldOutputProblem(err, "match", {kStandardOutput, "standard output", "answers"},
                          {{kStandardInput, "colour list"}}))
        return 2;
    std::ios::sync_with_stdio(false);
    Answers answers(!noStrict_, !noFilter_, out, err);
    if (!colours_.empty()) {
        for (const auto& text : colours_) answers.AnswerArgument(text);
        answers.Flush();
        return answers.Status();
    }
    // Answers go out after each block read: at once for a line typed on a terminal,
    // in large writes for a pipe or a file.
    LineReader input(STDIN_FILENO);
    while (input.Fill()) {
        while (const auto line = input.NextLine()) answers.AnswerLine(*line);
        if (!answers.Flush()) return answers.Status();
    }
    if (input.Error() != 0) {
        err << "chromabind match: reading standard input failed: " << std::strerror(input.Error()) << '\n';
        return 2;
    }
    return answers.Status();
}

}  // namespace cli
