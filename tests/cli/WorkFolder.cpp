/*
 * Copies fixtures into the temporary folder and runs the built command there, its input either
 * passed in whole or typed on a terminal.
 */
#include "WorkFolder.h"

std::string WorkFolder::CopyFixture(const std::string& name) const {
    // The copy keeps the name it has among the fixtures.
    return Write(name, support::ReadBytes(std::string(TABLETOOLS_FIXTURES) + "/" + name));
}

support::ProcessResult WorkFolder::Run(const std::vector<std::string>& args,
                                       const std::string& input) const {
    return support::RunProcess(CHROMABIND_COMMAND, args, Path(), input);
}

support::ProcessResult WorkFolder::RunOnTerminal(const std::vector<std::string>& args,
                                                 const std::string& typed) const {
    return support::RunOnTerminal(CHROMABIND_COMMAND, args, Path(), typed);
}
