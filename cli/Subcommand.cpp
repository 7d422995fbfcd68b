/*
 * Answers whether the parser met this subcommand, and false while command_ is null.
 */
#include "cli/Subcommand.h"

#include <CLI/CLI.hpp>

namespace cli {

bool Subcommand::Selected() const { return command_ && command_->parsed(); }

}  // namespace cli
