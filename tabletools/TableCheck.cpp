#include "tabletools/TableCheck.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <functional>
#include <iterator>
#include <optional>

#include "host/CFile.h"
#include "tabletools/EncodingDiagnosis.h"
#include "tabletools/LayerReading.h"
#include "tabletools/LayerSceneDiagnosis.h"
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

TableCheck Counted(std::vector<Diagnostic> diagnostics, int defined, TableKind table) {
    TableCheck check{std::move(diagnostics), defined, 0, 0, table};
    for (const Diagnostic& diagnostic : check.diagnostics) {
        check.errors += diagnostic.severity == Severity::Error ? 1 : 0;
        check.warnings += diagnostic.severity == Severity::Warning ? 1 : 0;
    }
    return check;
}

// What reading a table file of either kind gave: its findings, the head of the file that
// tells its encoding, and the count of its definitions.
struct TableRead {
    PieceFindings findings;
    int defined = 0;
};

// The checks every table file gets, around read: that it opens and reads to its end,
// and how it was saved. Wide text fails on every line in the same way, and against a
// scene on every name: one finding says why, and read's findings are dropped.
TableCheck CheckFile(const std::string& tableFile, TableKind table,
                     const std::function<TableRead(std::FILE*)>& read) {
    const cfile::File file = cfile::Open(tableFile.c_str(), "rb");
    if (!file) {
        Diagnostic unopened = Diagnosed(DiagnosticKind::CannotOpen, tableFile);
        unopened.table = table;
        unopened.error = errno;
        return Counted({unopened}, 0, table);
    }
    TableRead reading = read(file.get());
    std::vector<Diagnostic> diagnostics;
    const std::optional<Diagnostic> encoding = DiagnoseEncoding(reading.findings.head, tableFile);
    // A mark that begins a name of a drawing's library is said of that name instead.
    const bool markInName = std::any_of(
        reading.findings.diagnostics.begin(), reading.findings.diagnostics.end(),
        [](const Diagnostic& d) { return d.kind == DiagnosticKind::LibraryNameWithMark; });
    if (encoding && !(markInName && encoding->kind == DiagnosticKind::ByteOrderMark))
        diagnostics.push_back(*encoding);
    if (std::ferror(file.get()))
        diagnostics.push_back(Diagnosed(DiagnosticKind::ReadFailed, tableFile));
    if (encoding && encoding->kind == DiagnosticKind::WideText)
        return Counted(std::move(diagnostics), reading.defined, table);
    Append(diagnostics, std::move(reading.findings.diagnostics));
    SortForReading(diagnostics, tableFile);
    return Counted(std::move(diagnostics), reading.defined, table);
}

}  // namespace

TableCheck CheckTable(const std::string& tableFile, scene::Scene* scene,
                      const std::string& sceneFile, CheckOptions options) {
    return CheckFile(tableFile, TableKind::Aci, [&](std::FILE* file) {
        TableReading reading = ReadTableFile(file, tableFile);
        if (options.tableGivesLibrary) {
            Append(reading.diagnostics, DiagnoseLibraryNames(reading, tableFile));
        } else if (!scene) {
            Append(reading.diagnostics, DiagnoseNamesNotUtf8(reading, tableFile));
        }
        // Against a library, a name is judged by whether the library holds it exactly.
        if (!scene || scene->Library().Size() == 0)
            Append(reading.diagnostics, DiagnoseNames(reading, tableFile));
        if (scene) {
            Append(reading.diagnostics,
                   DiagnoseAgainstScene(reading, *scene,
                                        {tableFile, sceneFile, options.strict, options.filtered,
                                         options.layers}));
        }
        const int defined = reading.DefinedCount();
        return TableRead{std::move(reading), defined};
    });
}

TableCheck CheckLayerTable(const std::string& tableFile, scene::Scene* scene,
                           const std::string& sceneFile, LayerCheckOptions options) {
    return CheckFile(tableFile, TableKind::Layer, [&](std::FILE* file) {
        LayerReading reading = ReadLayerTableFile(file, tableFile);
        if (options.tableGivesLibrary) Append(reading.diagnostics, DiagnoseLibraryNames(reading, tableFile));
        if (!scene || scene->Library().Size() == 0) {
            for (std::size_t i = 0; i < reading.names.size(); ++i) {
                DiagnoseName(reading.names[i],
                             LayerFinding(DiagnosticKind::OddName, reading, i, tableFile),
                             reading.diagnostics);
            }
        }
        if (scene) {
            Append(reading.diagnostics,
                   DiagnoseLayersAgainstScene(reading, *scene,
                                              {tableFile, sceneFile, options.sceneFindings}));
        }
        const int defined = static_cast<int>(reading.table.Definitions().size());
        return TableRead{std::move(reading), defined};
    });
}

}  // namespace tabletools
