#pragma once
#include <iosfwd>
#include <string>

#include "cli/Subcommand.h"
#include "tabletools/TableCheck.h"

namespace cli {

// chromabind check [TABLE] [--layers LAYERS.txt] [--scene SCENE] [--materials LIBRARY.json]
//                  [--no-strict] [--no-filter]
class CheckCommand final : public Subcommand {
public:
    void Register(CLI::App& app) override;
    // 0: no error; 1: an error (the run would ask or stop, or reads a name that cannot be
    // what was meant); 2: the scene file could not be read.
    int Run(std::ostream& out, std::ostream& err) override;

private:
    // Prints the findings and the summary of one table; answers its errors.
    static long Report(const std::string& tableFile, const tabletools::TableCheck& check,
                       std::ostream& out);

    std::string tablePath_;
    std::string layersPath_;
    std::string scenePath_;
    std::string materialsPath_;
    bool noStrict_ = false;
    bool noFilter_ = false;
};

}  // namespace cli
