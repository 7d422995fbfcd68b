#pragma once
// A temporary folder to run the built chromabind command in, as a user would.
#include <string>
#include <vector>

#include "tests/support/RunProcess.h"
#include "tests/support/TempFolder.h"

class WorkFolder : public support::TempFolder {
public:
    // Copies a file of the table tools' fixtures in; answers the copy's path.
    std::string CopyFixture(const std::string& name) const;
    // chromabind with args, run in this folder, input on its standard input.
    support::ProcessResult Run(const std::vector<std::string>& args,
                               const std::string& input = "") const;
    // As Run, with typed typed ahead on a terminal that is its standard input.
    support::ProcessResult RunOnTerminal(const std::vector<std::string>& args,
                                         const std::string& typed) const;
};
