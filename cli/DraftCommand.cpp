#include "cli/DraftCommand.h"

#include <memory>
#include <ostream>

#include <CLI/CLI.hpp>

#include "cli/OutputTarget.h"
#include "cli/SceneInput.h"
#include "files/AtomicFile.h"
#include "tabletools/ReportText.h"
#include "tabletools/TableDraft.h"

namespace cli {

namespace {

std::string WriteTable(const std::string& text, const std::string& path, std::ostream& out) {
    if (path.empty() || path == kStandardOutput) {
        // Flushed, and its failure reported, with every other write to standard output.
        out << text;
        return {};
    }
    return files::WriteFileAtomically(path, [&](std::FILE* file) {
        files::FileError error;
        if (std::fwrite(text.data(), 1, text.size(), file) != text.size()) {
            error.kind = files::FileErrorKind::Write;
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
    command_->add_option("SCENE", scenePath_, "Scene file (JSON) or DXF drawing")->required();
    RefuseEmpty(*command_->add_option(
        "--output,-o", outputPath_, "Write the table here instead of to standard output"));
    command_->add_flag("--no-strict", noStrict_,
                       "Let colours outside the palette take the nearest palette colour");
    command_->add_flag("--no-filter", noFilter_, "Match against the plain palette");
    AddMaterialsOption(*command_, materialsPath_);
}

int DraftCommand::Run(std::ostream& out, std::ostream& err) {
    if (SameFile(outputPath_, scenePath_)) {
        err << "chromabind draft: " << OverwriteRefusal(outputPath_, "scene", "table") << '\n';
        return 2;
    }
    const std::unique_ptr<scene::Scene> scene =
        OpenCommandScene({scenePath_, materialsPath_, {}, !noFilter_}, err);
    if (!scene) return 2;
    const tabletools::TableDraft draft = tabletools::DraftTable(*scene, !noStrict_, !noFilter_);
    if (draft.Empty()) {
        err << scenePath_ << ": No translatable nodes in the scene!\n";
        return 1;
    }
    err << tabletools::FormatDraftReport(*scene, scenePath_, draft, !noFilter_);
    const std::string error = WriteTable(tabletools::TableText(draft), outputPath_, out);
    if (!error.empty()) {
        err << "chromabind: " << error << '\n';
        return 2;
    }
    return 0;
}

}  // namespace cli
