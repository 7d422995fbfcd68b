#include "cli/DraftCommand.h"

#include <iostream>

#include "cli/DraftReport.h"
#include "cli/TableDraft.h"
#include "scene/AtomicFile.h"
#include "scene/SceneFile.h"

namespace {

std::string WriteTable(const std::string& text, const std::string& path) {
    if (path.empty()) {
        std::cout << text << std::flush;
        return std::cout ? std::string() : "writing the table to standard output failed";
    }
    return scene::WriteFileAtomically(path, [&](std::FILE* file) {
        scene::FileError error;
        if (std::fwrite(text.data(), 1, text.size(), file) != text.size()) {
            error.kind = scene::FileErrorKind::Write;
            error.detail = "cannot write the table";
        }
        return error;
    }).Text();
}

}  // namespace

void DraftCommand::Register(CLI::App& app) {
    command_ = app.add_subcommand(
        "draft",
        "Write an ACI Material Table for a scene, proposing the materials its nodes carry");
    command_->add_option("SCENE", scenePath_, "Scene file (JSON)")->required();
    command_->add_option("--output,-o", outputPath_,
                         "Write the table here instead of to standard output");
    command_->add_flag("--no-strict", noStrict_,
                       "Let colours outside the palette take the nearest palette colour");
    command_->add_flag("--no-filter", noFilter_, "Match against the plain palette");
}

int DraftCommand::Run() {
    scene::SceneReadResult read = scene::ReadSceneFile(scenePath_);
    if (!read) {
        std::cerr << "chromabind: " << read.error << '\n';
        return 2;
    }
    const TableDraft draft = DraftTable(*read.scene, !noStrict_, !noFilter_);
    if (draft.Empty()) {
        std::cerr << scenePath_ << ": No translatable nodes in the scene!\n";
        return 1;
    }
    ReportDraft(std::cerr, *read.scene, scenePath_, draft, !noFilter_);
    const std::string error = WriteTable(TableText(draft), outputPath_);
    if (!error.empty()) {
        std::cerr << "chromabind: " << error << '\n';
        return 2;
    }
    return 0;
}
