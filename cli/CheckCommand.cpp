#include "cli/CheckCommand.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <memory>

#include "cli/Diagnostic.h"
#include "cli/NameDiagnosis.h"
#include "cli/SceneDiagnosis.h"
#include "cli/TableReading.h"
#include "scene/SceneFile.h"

namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// The table's lines in order, then what concerns the table as a whole, then the scene.
void SortForReading(std::vector<Diagnostic>& diagnostics, const std::string& tableFile) {
    auto rank = [&](const Diagnostic& d) {
        if (d.file != tableFile) return 2;
        return d.line > 0 ? 0 : 1;
    };
    std::stable_sort(diagnostics.begin(), diagnostics.end(),
                     [&](const Diagnostic& a, const Diagnostic& b) {
                         if (rank(a) != rank(b)) return rank(a) < rank(b);
                         return rank(a) == 0 && a.line < b.line;
                     });
}

int Report(const std::vector<Diagnostic>& diagnostics, const std::string& tableFile, int defined) {
    long errors = 0;
    long warnings = 0;
    for (const Diagnostic& diagnostic : diagnostics) {
        std::cout << FormatDiagnostic(diagnostic);
        errors += diagnostic.severity == Severity::Error ? 1 : 0;
        warnings += diagnostic.severity == Severity::Warning ? 1 : 0;
    }
    std::cout << tableFile << ": " << CountOf(defined, "ACI number", "ACI numbers") << " defined, "
              << CountOf(errors, "error", "errors") << ", "
              << CountOf(warnings, "warning", "warnings") << '\n';
    return errors > 0 ? 1 : 0;
}

}  // namespace

void CheckCommand::Register(CLI::App& app) {
    command_ = app.add_subcommand(
        "check", "Read an ACI Material Table as a run reads it and report every problem by line");
    command_->add_option("TABLE", tablePath_, "ACI Material Table")->required();
    CLI::Option* scene =
        command_->add_option("--scene", scenePath_, "Also check the table against this scene file");
    command_
        ->add_flag("--no-strict", noStrict_,
                   "Let colours outside the palette take the nearest palette colour")
        ->needs(scene);
    command_->add_flag("--no-filter", noFilter_, "Match against the plain palette")->needs(scene);
}

int CheckCommand::Run() {
    std::unique_ptr<scene::Scene> scene;
    if (!scenePath_.empty()) {
        scene::SceneReadResult read = scene::ReadSceneFile(scenePath_);
        if (!read) {
            std::cerr << "chromabind: " << read.error << '\n';
            return 2;
        }
        scene = std::move(read.scene);
    }

    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(tablePath_.c_str(), "rb"));
    if (!file) {
        const Diagnostic unopened{Severity::Error,
                                  tablePath_,
                                  0,
                                  std::string("cannot open the file (") + std::strerror(errno) +
                                      "); the run stops: \"Error opening file!\"",
                                  {}};
        return Report({unopened}, tablePath_, 0);
    }
    TableReading reading = ReadTableFile(file.get(), tablePath_);
    std::vector<Diagnostic> diagnostics = std::move(reading.diagnostics);
    if (std::ferror(file.get())) {
        diagnostics.push_back({Severity::Error,
                               tablePath_,
                               0,
                               "reading the file failed; the run sees only what came before",
                               {}});
    }

    // Against a library, a name is judged by whether the library holds it exactly.
    auto append = [&](std::vector<Diagnostic> more) {
        diagnostics.insert(diagnostics.end(), std::make_move_iterator(more.begin()),
                           std::make_move_iterator(more.end()));
    };
    if (!scene || scene->Library().Size() == 0) append(DiagnoseNames(reading, tablePath_));
    if (scene) {
        append(DiagnoseAgainstScene(reading, *scene,
                                    {tablePath_, scenePath_, !noStrict_, !noFilter_}));
    }
    SortForReading(diagnostics, tablePath_);
    return Report(diagnostics, tablePath_, reading.DefinedCount());
}
