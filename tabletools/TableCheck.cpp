#include "tabletools/TableCheck.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <iterator>
#include <optional>

#include "host/CFile.h"
#include "tabletools/EncodingDiagnosis.h"
#include "tabletools/LibraryNames.h"
#include "tabletools/NameDiagnosis.h"
#include "tabletools/SceneDiagnosis.h"
#include "tabletools/TableReading.h"

namespace tabletools {

namespace {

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

void Append(std::vector<Diagnostic>& to, std::vector<Diagnostic> more) {
    to.insert(to.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
}

TableCheck Counted(std::vector<Diagnostic> diagnostics, int defined) {
    TableCheck check{std::move(diagnostics), defined, 0, 0};
    for (const Diagnostic& diagnostic : check.diagnostics) {
        check.errors += diagnostic.severity == Severity::Error ? 1 : 0;
        check.warnings += diagnostic.severity == Severity::Warning ? 1 : 0;
    }
    return check;
}

}  // namespace

TableCheck CheckTable(const std::string& tableFile, scene::Scene* scene,
                      const std::string& sceneFile, CheckOptions options) {
    const cfile::File file = cfile::Open(tableFile.c_str(), "rb");
    if (!file) {
        Diagnostic unopened = Diagnosed(DiagnosticKind::CannotOpen, tableFile);
        unopened.error = errno;
        return Counted({unopened}, 0);
    }
    TableReading reading = ReadTableFile(file.get(), tableFile);
    std::vector<Diagnostic> diagnostics;
    const std::optional<Diagnostic> encoding = DiagnoseEncoding(reading.head, tableFile);
    if (encoding) diagnostics.push_back(*encoding);
    if (std::ferror(file.get()))
        diagnostics.push_back(Diagnosed(DiagnosticKind::ReadFailed, tableFile));
    // Wide text fails on every line in the same way, and against a scene on every name
    // and number: one finding says why.
    if (encoding && encoding->kind == DiagnosticKind::WideText)
        return Counted(std::move(diagnostics), reading.DefinedCount());
    Append(diagnostics, std::move(reading.diagnostics));

    if (options.tableGivesLibrary) {
        std::vector<Diagnostic> library = DiagnoseLibraryNames(reading, tableFile);
        // Said of the first name itself.
        if (std::any_of(library.begin(), library.end(), [](const Diagnostic& d) { return d.kind == DiagnosticKind::LibraryNameWithMark; }))
            diagnostics.erase(std::remove_if(diagnostics.begin(), diagnostics.end(), [](const Diagnostic& d) { return d.kind == DiagnosticKind::ByteOrderMark; }), diagnostics.end());
        Append(diagnostics, std::move(library));
    } else if (!scene) {
        Append(diagnostics, DiagnoseNamesNotUtf8(reading, tableFile));
    }
    // Against a library, a name is judged by whether the library holds it exactly.
    if (!scene || scene->Library().Size() == 0) Append(diagnostics, DiagnoseNames(reading, tableFile));
    if (scene) {
        Append(diagnostics, DiagnoseAgainstScene(reading, *scene,
                                                 {tableFile, sceneFile, options.strict,
                                                  options.filtered}));
    }
    SortForReading(diagnostics, tableFile);
    return Counted(std::move(diagnostics), reading.DefinedCount());
}

}  // namespace tabletools
