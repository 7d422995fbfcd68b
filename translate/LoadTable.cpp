// Choosing, reading and binding the material table.
#include <cassert>
#include <cstdio>
#include <utility>

#include "host/CFile.h"
#include "host/Interface.h"
#include "host/Mtl.h"
#include "host/MtlBaseLib.h"
#include "translate/Chromabind.h"
#include "translate/TableFile.h"
#include "ui/MessageBoxes.h"

namespace {

// A label and its pattern, each ended by a null byte.
const char kTableFilter[] = "ACI Material Table (*.aci)\0*.aci\0";

}  // namespace

// The leading :: is needed: the plain name would find this member, which takes no argument.
void Chromabind::ResetTable() { ::ResetTable(table); }

std::string Chromabind::ChooseTableFile(HostWindow window, const std::string& initialDirectory) {
    ui::OpenFileRequest request;
    request.owner = window;
    request.module = module;
    // The length is given because assigning from a bare pointer would stop at the first null
    // inside the filter. The 1 taken off is the terminator the compiler adds; the written nulls
    // stay.
    request.filter.assign(kTableFilter, sizeof kTableFilter - 1);
    request.filterIndex = 0;
    request.initialDir = initialDirectory;
    request.flags = ui::kOfnFileMustExist;
    request.defaultExtension = "txt";
    if (windows_.RunOpenFileDialog(request)) return request.fileName;
    // Cancel and failure look alike to the user: nothing to report.
    (void)windows_.LastDialogError();
    return std::string();
}

// A cancelled choice ends the run silently, while a file that does not open is reported first.
bool Chromabind::LoadTable(HostWindow window) {
    const char* directory = ip->GetDir(APP_MATLIB_DIR);
    const std::string path = ChooseTableFile(window, directory ? directory : "");
    if (path.empty()) return false;

    cfile::File file = cfile::Open(path.c_str(), "rb");
    if (!file) {
        ui::ShowError(windows_, window, "Error opening file!");
        return false;
    }
    long errors = 0;
    if (!ReadTable(window, file.get(), errors)) return false;
    // Closed before the question below, so the file is not held open while the user decides.
    file.reset();
    // Asked whether or not the run is verbose, unlike the questions about single entries in
    // ReadTable.
    if (errors > 0) {
        return ui::AskContinue(
            windows_, window,
            ui::WithCount("%d Error(s) reading the file?\nCheck the table data!", errors));
    }
    return true;
}

// The first definition of a number wins: if 7 is given twice, the second name is dropped, and a
// verbose run asks whether to go on. A piece without a TAB is only counted, for LoadTable to
// report in one question at the end.
bool Chromabind::ReadTable(HostWindow window, std::FILE* file, long& errors) {
    translate::table_file::PieceReader reader(file);
    translate::table_file::Piece piece;
    while (reader.Next(piece)) {
        translate::table_file::Definition definition = translate::table_file::ParseDefinition(piece.Text());
        if (!definition.hasTab) {
            ++errors;
            continue;
        }
        const int n = definition.number;
        // The range is tested before the number is used as an index; a number outside it changes
        // nothing in the table.
        if (n >= 0 && n < kTableSize) {
            TableEntry& entry = table[n];
            if (!entry.Defined()) {
                entry.index = n;
                // Moving the name out is harmless, as definition is made anew for each piece.
                entry.name = std::move(definition.name);
            } else if (options.verbose &&
                       !ui::AskContinue(windows_, window,
                                        ui::WithCount("Material index %d already defined", n))) {
                return false;
            }
        } else if (options.verbose &&
                   !ui::AskContinue(windows_, window,
                                    ui::WithCount("Invalid index %d specified", n))) {
            return false;
        }
    }
    if (std::ferror(file)) {
        // What could not be read is lost: never go on as if the file had ended there.
        ui::ShowError(windows_, window, "Error opening file!");
        return false;
    }
    return true;
}

// Needs an open host in ip and a library that is not empty, which the caller must have checked,
// since the assertion is gone in builds with NDEBUG.
bool Chromabind::BindMaterials(HostWindow window) {
    MtlBaseLib& library = ip->GetSceneMtls();
    assert(library.Count() > 0 && "the run checks for an empty library first");
    long missingCount = 0;
    for (TableEntry& entry : table) {
        if (!entry.Defined()) continue;
        const int position = library.FindMtlByName(entry.name.c_str());
        if (position < 0) {
            // A name the library lacks does not stop the loop: the entry is marked and counted, so
            // that one question covers them all.
            entry.missing = true;
            ++missingCount;
            continue;
        }
        entry.material = library[position];
        assert(entry.material && "the library holds no empty items");
    }
    // Without verbose, missing materials raise no question and the run goes on; the marks in the
    // table are then the only trace.
    if (options.verbose && missingCount > 0) {
        return ui::AskContinue(
            windows_, window,
            ui::WithCount("%d material(s) in your file are not defined in library!", missingCount));
    }
    return true;
}
