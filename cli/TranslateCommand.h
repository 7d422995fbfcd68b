#pragma once
#include <cstddef>
#include <iosfwd>
#include <string>
#include <vector>

#include "cli/GltfOptions.h"
#include "cli/OutputTarget.h"
#include "cli/Subcommand.h"

namespace scene {
class Scene;
}

namespace scenejson {
class SceneRecord;
}

namespace cli {

class TerminalHost;
class TerminalWindowSystem;

// chromabind translate SCENE [TABLE] [--output FILE|-] [--materials LIBRARY.json]
//                      [--layers LAYERS.txt] [--update-all] [--no-strict] [--no-filter]
//                      [--quiet] [--yes] [--report]
//                      [--merge none|layer|material] [--smooth DEGREES]
class TranslateCommand final : public Subcommand {
public:
    void Register(CLI::App& app) override;
    // 0: the run reached its end; 1: it stopped early; 2: a usage error or a file that
    // could not be read or written; 130: cancelled with Ctrl-C.
    int Run(std::ostream& out, std::ostream& err) override;

private:
    // How the run ended, as the command's host and window system saw it.
    struct Ending {
        bool reachedEnd;
        std::size_t collected;
        const TerminalHost& host;
        const TerminalWindowSystem& windows;
    };
    // The scene, table (when not empty) and library the command reads.
    std::vector<CommandInput> Inputs(const std::string& table) const;
    // Tells what refuses the outputs, each line ended with ending; false for nothing.
    bool ToldOutputProblems(const std::string& table, std::ostream& err,
                            const char* ending = "\n") const;
    // Says how the run ended and writes the output when it reached its end; record: that
    // of the scene's read, where there is one.
    int Finish(const Ending& ending, const scene::Scene& scene, const scenejson::SceneRecord* record,
               std::ostream& out, std::ostream& err);

    std::string scenePath_;
    std::string tablePath_;
    std::string outputPath_;
    std::string materialsPath_;
    std::string units_;
    std::string layersPath_;
    bool updateAll_ = false;
    bool noStrict_ = false;
    bool noFilter_ = false;
    bool quiet_ = false;
    bool yes_ = false;
    bool report_ = false;
    GltfOutputOptions gltf_;
};

}  // namespace cli
