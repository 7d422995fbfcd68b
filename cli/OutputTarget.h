#pragma once
// What a subcommand's outputs may name: not nothing, and none of its inputs, whatever
// links lead from one to the other; "-" for standard output.
#include <ostream>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

namespace cli {

// The --output name of standard output.
inline const std::string kStandardOutput = "-";

// An empty name (an unset variable, say) is a usage error, not "no output".
void RefuseEmpty(CLI::Option& output);

// A file a subcommand reads: its path (kStandardInput for standard input) and what it
// holds, as a message names it ("scene", "table", "material library").
struct CommandInput {
    std::string path;
    const char* kind;
};

// The path of standard input among a subcommand's inputs.
inline const std::string kStandardInput = "-";

// An output and what would be written there.
struct CommandOutput {
    // A file, or kStandardOutput.
    std::string path;
    // "--output FILE", "OUT", "standard output": how the command line names it.
    std::string label;
    // "scene", "glTF", "table", "report", "findings", "answers".
    const char* kind;
};

// The usage error for an output that is one of the inputs (the same regular file once
// links are followed: the same device and inode); empty when it is none of them. An
// input of the kind mayReplace (when not null) may be the output, when it is replaced
// whole by a new file rather than written where it is read from.
std::string OutputClash(const CommandOutput& output, const std::vector<CommandInput>& inputs,
                        const char* mayReplace = nullptr);

// Whether a and b name the same existing regular file, whatever links lead to it.
bool SameFile(const std::string& a, const std::string& b);

// What refuses the output file before anything is written ("keep.json: cannot replace
// it: Permission denied"), told before a run rather than after it; empty for none.
std::string OutputRefusal(const CommandOutput& output);

// Tells on err what OutputClash, as a usage error of the subcommand, or else
// OutputRefusal has to say about output, with ending after it; false when nothing.
bool ToldOutputProblem(std::ostream& err, const char* subcommand, const CommandOutput& output,
                       const std::vector<CommandInput>& inputs, const char* mayReplace = nullptr,
                       const char* ending = "\n");

}  // namespace cli
