// A table on its own: what the run stops at or reads otherwise than its writer meant,
// with the line and the bytes of the line each finding is about.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "Findings.h"
#include "tabletools/LibraryNames.h"
#include "tabletools/NameDiagnosis.h"
#include "tabletools/ReportText.h"
#include "tabletools/TableCheck.h"
#include "tabletools/TableReading.h"
#include "tests/support/TempFolder.h"

namespace tabletools {
namespace {

using K = DiagnosticKind;

// Goes through a real file, as CheckTable does the opening; the null scene leaves only the checks
// of the table itself. Writing t.aci again replaces it, so a folder can serve more than one call.
TableCheck CheckBytes(const support::TempFolder& folder, const std::string& bytes) {
    folder.Write("t.aci", bytes);
    return CheckTable(folder / "t.aci", nullptr, "", {});
}

// The reader's and the names' findings on bytes, in the file "t.aci".
std::vector<Diagnostic> ReadAndJudgeNames(std::string bytes) {
    // fmemopen reads from the string's own buffer, so bytes is taken by value and, being a
    // parameter, outlives the stream that the unique_ptr closes.
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(
        fmemopen(bytes.data(), bytes.size(), "rb"), &std::fclose);
    // ASSERT_TRUE would not compile in a function that returns a value, so a failed open is
    // reported here and an empty list returned.
    EXPECT_TRUE(file);
    if (!file) return {};
    TableReading reading = ReadTableFile(file.get(), "t.aci");
    // The reader's findings come first and the names' after them, and the expected lists follow
    // that order. DiagnoseNames gets reading after its diagnostics were moved out and has only the
    // rest of it to work from.
    std::vector<Diagnostic> diagnostics = std::move(reading.diagnostics);
    for (Diagnostic& name : DiagnoseNames(reading, "t.aci")) diagnostics.push_back(std::move(name));
    return diagnostics;
}

const std::string kTooLong = "line is longer than the 131 bytes the run reads at once";

// A line is read in pieces of up to 131 bytes. The two LineEndAlone cases sit on that limit: M,
// TAB, 126 spaces and 001 make 131 bytes, so the LF is left for the next piece; with 125 spaces
// the CR is byte 131 and again the LF stands alone. Later pieces are placed by the bytes of the
// whole line: after 131 a's, " Stone", TAB and 2 are bytes 132 to 139. {} is expected where the
// text gives no such range.
TEST(TableCheck, FindsWhereTheRunCutsLinesAndHowItReadsBytes) {
    // 131 a's and 18 b's put the TAB at byte 150 and the 1 at 151; the 49 spaces fill the line up
    // to 200. The first piece therefore has no TAB, and the second, bytes 132 to 200, defines ACI
    // 1 with a name of 18 b's, which makes Again a duplicate.
    const std::string line150 =
        std::string(131, 'a') + std::string(18, 'b') + "\t1" + std::string(49, ' ') + "\n";
    const struct {
        const char* what;
        std::string table;
        std::vector<Finding> expected;
    } cases[] = {
        {"a 200-byte line with its TAB at byte 150 defines the name of bytes 132 to 149",
         line150 + "Again\t1\n",
         {{K::PieceWithoutTab, 1, {1, 131},
           "t.aci:1: error: " + kTooLong +
               ": it is cut after byte 131, and bytes 1 to 131 have no TAB (a reading error)"},
          {K::PieceReadAsLine, 1, {132, 200},
           "t.aci:1: warning: " + kTooLong +
               ": it is cut after byte 131, and bytes 132 to 200 are read as a line of their own"},
          {K::DuplicateNumber, 2, {},
           "t.aci:2: error: ACI 1 is already defined on line 1; the run asks \"Material index 1 "
           "already defined\" and ignores this line"},
          {K::FirstDefinition, 1, {132, 200},
           "t.aci:1: note: bytes 132 to 200: the first definition of ACI 1, "
           "\"bbbbbbbbbbbbbbbbbb\", is the one the run keeps"}}},
        {"a name in the rest of a long line is placed by the bytes of the line",
         std::string(131, 'a') + " Stone\t2\n",
         {{K::PieceWithoutTab, 1, {1, 131},
           "t.aci:1: error: " + kTooLong +
               ": it is cut after byte 131, and bytes 1 to 131 have no TAB (a reading error)"},
          {K::PieceReadAsLine, 1, {132, 139},
           "t.aci:1: warning: " + kTooLong +
               ": it is cut after byte 131, and bytes 132 to 139 are read as a line of their own"},
          {K::OddName, 1, {132, 139},
           "t.aci:1: warning: bytes 132 to 139: material name \" Stone\" of ACI 2 starts with a "
           "space"}}},
        {"a 131-byte definition leaves its line end alone",
         "M\t" + std::string(126, ' ') + "001\n",
         {{K::LineEndAlone, 1, {},
           "t.aci:1: error: " + kTooLong +
               " only by its line end, which is read as a piece of its own (a reading error)"}}},
        {"so does a 130-byte one before CR LF",
         "M\t" + std::string(125, ' ') + "001\r\n",
         {{K::LineEndAlone, 1, {},
           "t.aci:1: error: " + kTooLong +
               " only by its line end, which is read as a piece of its own (a reading error)"}}},
        {"a zero byte hides the TAB after it",
         std::string("Ma\0t\t1\n", 7),
         {{K::MissingTab, 1, {},
           "t.aci:1: error: no TAB between the material name and the number; the TAB after the "
           "zero byte at byte 3 is not seen, as the run reads a line only up to a zero byte (a "
           "reading error)"}}},
        {"a CR alone does not end a line: the lines after it are lost",
         "Brick\t1\rGlass\t4\r",
         {{K::CrHidesLines, 1, {},
           "t.aci:1: error: CR at byte 8 is not at the line end: the run ends lines at LF only, "
           "so \"Glass\\t4\" after it is not read as a line"}}},
        {"one before CR LF hides nothing",
         "Brick\t1\r\r\n",
         {{K::StrayCr, 1, {},
           "t.aci:1: warning: CR at byte 8 is not at the line end"}}},
        {"names keep CRs and control bytes",
         "Cr\r\t2\nBe\x07ll\t3\n",
         {{K::OddName, 1, {},
           "t.aci:1: warning: material name \"Cr\\r\" of ACI 2 holds a CR at byte 3, not at the "
           "line end"},
          {K::OddName, 2, {},
           "t.aci:2: warning: material name \"Be\\x07ll\" of ACI 3 holds byte 0x07 at byte 3, "
           "which is not printable text"}}},
        {"every oddity of one name in one finding",
         " Two\x01 \t2\n",
         {{K::OddName, 1, {},
           "t.aci:1: warning: material name \" Two\\x01 \" of ACI 2 starts with a space, ends "
           "with a space and holds byte 0x01 at byte 5, which is not printable text"}}},
        {"a number past the int range reads as its end",
         "Big\t99999999999\n",
         {{K::NumberOutOfRange, 1, {},
           "t.aci:1: error: number \"99999999999\" reads as 2147483647, outside 0 to 255; the run "
           "asks \"Invalid index 2147483647 specified\" and ignores the line"}}},
        {"nothing after the TAB",
         "Brick\t\n",
         {{K::NumberWithoutDigits, 1, {},
           "t.aci:1: warning: no number after the TAB: it reads as 0 and defines entry 0, which "
           "no node uses"}}},
        {"entry 0 and empty names are read without a question",
         "Zero\t0\n\t5\n",
         {{K::EntryZeroUnused, 1, {},
           "t.aci:1: warning: ACI 0 is used by no node: wire colours match 1 to 255 only"},
          {K::EmptyName, 2, {}, "t.aci:2: warning: ACI 5 has an empty material name"}}},
    };
    for (const auto& c : cases) EXPECT_EQ(FindingsOf(ReadAndJudgeNames(c.table)), c.expected) << c.what;
}

// defined counts numbers, not lines: A and B on ACI 1 give one definition and one error, and the
// note that goes with the error is not counted. The CR case also ends at 1, as Glass is not read
// as a line. A sign or a blank before the digits, as in "+4" and " 30", costs neither an error nor
// a warning.
TEST(TableCheck, CountsWhatTheRunAsksAbout) {
    const struct {
        const char* what;
        std::string table;
        int defined;
        long errors;
        long warnings;
    } cases[] = {
        {"CR LF, a comment after a second TAB, a last line without line end",
         "Brick\t1\r\nGlass\t+4\t# north side\r\nRoof Tiles\t 30", 3, 0, 0},
        {"an empty file", "", 0, 0, 0},
        {"a repeated number counts its error, not its note", "A\t1\nB\t1\n", 1, 1, 0},
        {"a CR alone, which loses the lines after it", "Brick\t1\rGlass\t4\r", 1, 1, 0},
    };
    for (const auto& c : cases) {
        support::TempFolder folder;
        const TableCheck check = CheckBytes(folder, c.table);
        EXPECT_EQ(check.defined, c.defined) << c.what;
        EXPECT_EQ(check.errors, c.errors) << c.what;
        EXPECT_EQ(check.warnings, c.warnings) << c.what;
    }
    support::TempFolder folder;
    const TableCheck clean = CheckBytes(folder, "Brick\t1\r\nGlass\t+4\t# north side\r\nRoof Tiles\t 30");
    // The summary prints the name it is given, so a plain t.aci keeps the expected line free of
    // the temporary path.
    EXPECT_EQ(FormatCheckSummary("t.aci", clean), "t.aci: 3 ACI numbers defined, 0 errors, 0 warnings\n");
}

TEST(TableCheck, ATableThatCannotBeOpenedStopsTheRun) {
    support::TempFolder folder;
    // Nothing was written to the folder, so the open fails with ENOENT, and the finding keeps that
    // error number next to its text.
    const TableCheck check = CheckTable(folder / "missing.aci", nullptr, "", {});
    ASSERT_EQ(check.diagnostics.size(), 1u);
    EXPECT_EQ(check.diagnostics[0].kind, K::CannotOpen);
    EXPECT_EQ(check.diagnostics[0].error, ENOENT);
    EXPECT_EQ(check.errors, 1);
    // The whole path stands in the text, so the expected line is built from folder. The words in
    // brackets are the system's own for ENOENT.
    EXPECT_EQ(FormatDiagnostic(check.diagnostics[0]),
              folder / "missing.aci" +
                  ": error: cannot open the file (No such file or directory); the run stops: "
                  "\"Error opening file!\"\n");
}

// The names a drawing's library takes from its table: the first definition of each
// number. Each must be UTF-8, and the mark an editor puts before the file must not begin
// the first of them.
TEST(TableCheck, NamesADrawingsLibraryCannotTakeAreErrorsWithTheirFix) {
    const std::string mark = "\xEF\xBB\xBF";
    const std::string save = ": save the table as UTF-8";
    // The shared texts break off where a name comes in: a case puts the name and its number before
    // notUtf8, and after it the Windows-1252 reading, in which byte E9 is é, and then save.
    const std::string notUtf8 =
        " is not UTF-8, but the drawing's material library takes its names from this table, and "
        "scene files and glTF hold UTF-8 text only; read as Windows-1252 (\"ANSI\") it is ";
    const std::string withMark =
        "t.aci:1: error: the file starts with a UTF-8 byte-order mark, and the drawing's material "
        "library takes its names from this table: material ";
    // The first definition of a number is the one judged: the second name on ACI 4 is passed over,
    // and a mark on an empty first line touches no name. When one name has both faults, the mark
    // is reported first and the suggested reading leaves it out. After 131 a's, B, E9, "ton", TAB
    // and 2 are bytes 132 to 138.
    const struct {
        const char* what;
        std::string table;
        std::vector<Finding> expected;
    } cases[] = {
        {"UTF-8 names", "B\xC3\xA9ton\t1\nStahltr\xC3\xA4ger\t4\n", {}},
        {"Windows-1252 names, each with its reading",
         "B\xE9ton\t1\nStahltr\xE4ger\t4\n",
         {{K::LibraryNameNotUtf8, 1, {},
           "t.aci:1: error: material name \"B\\xE9ton\" of ACI 1" + notUtf8 + "\"Béton\"" + save},
          {K::LibraryNameNotUtf8, 2, {},
           "t.aci:2: error: material name \"Stahltr\\xE4ger\" of ACI 4" + notUtf8 +
               "\"Stahlträger\"" + save}}},
        {"a mark before the first name", mark + "North Arrow\t1\nGlass\t4\n",
         {{K::LibraryNameWithMark, 1, {},
           withMark + "\"\\xEF\\xBB\\xBFNorth Arrow\" of ACI 1 would begin with the mark; "
                      "save the table without it"}}},
        {"a mark before a Windows-1252 name: both, the reading without the mark",
         mark + "B\xE9ton\t1\n",
         {{K::LibraryNameWithMark, 1, {},
           withMark + "\"\\xEF\\xBB\\xBFB\\xE9ton\" of ACI 1 would begin with the mark; save "
                      "the table without it"},
          {K::LibraryNameNotUtf8, 1, {},
           "t.aci:1: error: material name \"\\xEF\\xBB\\xBFB\\xE9ton\" of ACI 1" + notUtf8 +
               "\"Béton\"" + save}}},
        {"a mark on a line that defines nothing names no material", mark + "\nGlass\t4\n", {}},
        {"a repeated number's name is not taken", "Glass\t4\nB\xE9ton\t4\n", {}},
        {"a name in the rest of a long line, by its bytes",
         std::string(131, 'a') + "B\xE9ton\t2\n",
         {{K::LibraryNameNotUtf8, 1, {132, 138},
           "t.aci:1: error: bytes 132 to 138: material name \"B\\xE9ton\" of ACI 2" + notUtf8 +
               "\"Béton\"" + save}}},
    };
    for (const auto& c : cases) {
        // fmemopen wants a writable buffer and c is const, so each case works on a copy, declared
        // before file so that it is freed after the close.
        std::string bytes = c.table;
        std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(
            fmemopen(bytes.data(), bytes.size(), "rb"), &std::fclose);
        ASSERT_TRUE(file);
        // Only the names' findings are compared; those the reading itself holds, such as a piece
        // without a TAB in the long-line case, are dropped here.
        EXPECT_EQ(FindingsOf(DiagnoseLibraryNames(ReadTableFile(file.get(), "t.aci"), "t.aci")),
                  c.expected)
            << c.what;
    }
}

// A layer table's names join the drawing's library after the ACI table's, as they stand.
TEST(TableCheck, NamesOfALayerTableADrawingsLibraryCannotTakeAreErrorsToo) {
    // G is not a hex digit, so the mark's last escape ends before Glass without splitting the
    // literal. Grass gives no finding, as plain ASCII is UTF-8 as it stands.
    std::string bytes = "\xEF\xBB\xBFGlass\tA-GLAZ\nB\xE9ton\tS-*\nGrass\tL-LAWN\n";
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(fmemopen(bytes.data(), bytes.size(), "rb"),
                                                        &std::fclose);
    ASSERT_TRUE(file);
    const std::vector<Finding> expected = {
        {K::LibraryNameWithMark, 1, {},
         "l.txt:1: error: the file starts with a UTF-8 byte-order mark, and the drawing's material "
         "library takes its names from this table: material \"\\xEF\\xBB\\xBFGlass\" of layer "
         "\"A-GLAZ\" would begin with the mark; save the table without it"},
        {K::LibraryNameNotUtf8, 2, {},
         "l.txt:2: error: material name \"B\\xE9ton\" of layers \"S-*\" is not UTF-8, but the "
         "drawing's material library takes its names from this table, and scene files and glTF "
         "hold UTF-8 text only; read as Windows-1252 (\"ANSI\") it is \"Béton\": save the table as "
         "UTF-8"}};
    EXPECT_EQ(FindingsOf(DiagnoseLibraryNames(ReadLayerTableFile(file.get(), "l.txt"), "l.txt")), expected);
}

// A file of nothing but errors, or one without end, is read up to a number of findings
// that a reader can still use, and no further.
TEST(TableCheck, StopsReadingAfterAThousandFindings) {
    const support::TempFolder folder;
    // 5000 empty lines are far more than the limit, and the good definition after them shows that
    // reading really stopped: it would be the only one defined.
    const TableCheck check = CheckBytes(folder, std::string(5000, '\n') + "Brick\t1\n");
    ASSERT_EQ(check.diagnostics.size(), kMostFindings + 1);
    EXPECT_EQ(check.diagnostics[kMostFindings - 1].kind, K::EmptyLine);
    EXPECT_EQ(FormatDiagnostic(check.diagnostics.back()),
              folder / "t.aci" + ":1001: error: the check stops here, after 1000 findings: fix those and check "
              "again\n");
    EXPECT_EQ(check.errors, 1001);
    EXPECT_EQ(check.defined, 0);
}

}  // namespace
}  // namespace tabletools
