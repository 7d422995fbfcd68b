// chromabind check: every problem on its line, read as the run reads the table.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "WorkFolder.h"

namespace {

bool Contains(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

TEST(CheckCommand, ReportsEachProblemOfATableOnItsLine) {
    WorkFolder folder;
    folder.CopyFixture("problems.aci");
    const support::ProcessResult result = folder.Run({"check", "problems.aci"});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(
        result.out,
        "problems.aci:3: error: empty line (a reading error)\n"
        "problems.aci:4: error: no TAB between the material name and the number (a reading error)\n"
        "problems.aci:6: error: ACI 1 is already defined on line 1; the run asks \"Material index "
        "1 "
        "already defined\" and ignores this line\n"
        "problems.aci:1: note: the first definition of ACI 1, \"Brick\", is the one the run keeps\n"
        "problems.aci:7: error: ACI number 256 is outside 0 to 255; the run asks \"Invalid index "
        "256 "
        "specified\" and ignores the line\n"
        "problems.aci:8: warning: \"forty\" has no digits: it reads as 0 and defines entry 0, "
        "which "
        "no node uses\n"
        "problems.aci:9: warning: material name \"Grass \" of ACI 3 ends with a space\n"
        "problems.aci:10: warning: material name \" Water\" of ACI 5 starts with a space\n"
        "problems.aci:11: warning: number \"7O\" reads as 7: the text after its digits is ignored\n"
        "problems.aci:12: error: ACI number -9 is outside 0 to 255; the run asks \"Invalid index "
        "-9 "
        "specified\" and ignores the line\n"
        "problems.aci: 8 ACI numbers defined, 5 errors, 4 warnings\n");
}

TEST(CheckCommand, ShowsHowTheRunCutsLinesAndReadsBytes) {
    const std::string line150 =
        std::string(131, 'a') + std::string(18, 'b') + "\t1" + std::string(49, ' ') + "\n";
    const struct {
        const char* what;
        std::string table;
        int status;
        std::vector<std::string> expected;
    } cases[] = {
        {"a 200-byte line with its TAB at byte 150 defines the name of bytes 132 to 149",
         line150 + "Again\t1\n",
         1,
         {"t.aci:1: error: line is longer than the 131 bytes the run reads at once: it is cut "
          "after "
          "byte 131, and bytes 1 to 131 have no TAB (a reading error)",
          "t.aci:1: warning: line is longer than the 131 bytes the run reads at once: it is cut "
          "after "
          "byte 131, and bytes 132 to 200 are read as a line of their own",
          "t.aci:1: note: bytes 132 to 200: the first definition of ACI 1, \"bbbbbbbbbbbbbbbbbb\", "
          "is "
          "the one the run keeps"}},
        {"a 131-byte definition leaves its line end alone",
         "M\t" + std::string(126, ' ') + "001\n",
         1,
         {"t.aci:1: error: line is longer than the 131 bytes the run reads at once only by its "
          "line "
          "end, which is read as a piece of its own (a reading error)"}},
        {"so does a 130-byte one before CR LF",
         "M\t" + std::string(125, ' ') + "001\r\n",
         1,
         {"t.aci:1: error: line is longer than the 131 bytes the run reads at once only by its "
          "line "
          "end, which is read as a piece of its own (a reading error)"}},
        {"a zero byte hides the TAB after it",
         std::string("Ma\0t\t1\n", 7),
         1,
         {"t.aci:1: error: no TAB between the material name and the number; the TAB after the zero "
          "byte at byte 3 is not seen, as the run reads a line only up to a zero byte (a reading "
          "error)"}},
        {"a CR alone does not end a line",
         "Brick\t1\rGlass\t4\r",
         0,
         {"t.aci:1: warning: CR at byte 8 is not at the line end: the run ends lines at LF only, "
          "so "
          "\"Glass\\t4\" after it is not read as a line"}},
        {"names keep CRs and control bytes",
         "Cr\r\t2\nBe\x07ll\t3\n",
         0,
         {"t.aci:1: warning: material name \"Cr\\r\" of ACI 2 holds a CR at byte 3, not at the "
          "line end",
          "t.aci:2: warning: material name \"Be\\x07ll\" of ACI 3 holds byte 0x07 at byte 3, which "
          "is "
          "not printable text"}},
        {"a number past the int range reads as its end",
         "Big\t99999999999\n",
         1,
         {"t.aci:1: error: number \"99999999999\" reads as 2147483647, outside 0 to 255; the run "
          "asks "
          "\"Invalid index 2147483647 specified\" and ignores the line"}},
        {"entry 0 and empty names are read without a question",
         "Zero\t0\n\t5\n",
         0,
         {"t.aci:1: warning: ACI 0 is used by no node: wire colours match 1 to 255 only",
          "t.aci:2: warning: ACI 5 has an empty material name"}},
    };
    for (const auto& c : cases) {
        WorkFolder folder;
        folder.Write("t.aci", c.table);
        const support::ProcessResult result = folder.Run({"check", "t.aci"});
        EXPECT_EQ(result.status, c.status) << c.what << "\n" << result.out;
        const auto lines = support::LinesOf(result.out);
        for (const std::string& line : c.expected)
            EXPECT_TRUE(Contains(lines, line)) << c.what << "\nmissing: " << line << "\nin:\n"
                                               << result.out;
    }
}

TEST(CheckCommand, FindsNothingInATableTheRunReadsAsWritten) {
    const struct {
        const char* what;
        std::string table;
        const char* summary;
    } cases[] = {
        {"CR LF, a comment after a second TAB, a last line without line end",
         "Brick\t1\r\nGlass\t+4\t# north side\r\nRoof Tiles\t 30",
         "t.aci: 3 ACI numbers defined, 0 errors, 0 warnings\n"},
        {"an empty file", "", "t.aci: 0 ACI numbers defined, 0 errors, 0 warnings\n"},
    };
    for (const auto& c : cases) {
        WorkFolder folder;
        folder.Write("t.aci", c.table);
        const support::ProcessResult result = folder.Run({"check", "t.aci"});
        EXPECT_EQ(result.status, 0) << c.what;
        EXPECT_EQ(result.out, c.summary) << c.what;
    }
}

TEST(CheckCommand, ChecksTheTableAgainstTheSceneUnderTheMatchingOptions) {
    WorkFolder folder;
    folder.CopyFixture("site.aci");
    folder.CopyFixture("finished.json");
    const std::string tableLines =
        "site.aci:1: error: material \"brick \" of ACI 1 is not in the material library of "
        "finished.json; did you mean \"Brick\"?\n"
        "site.aci:3: error: material \"Slate\" of ACI 30 is not in the material library of "
        "finished.json\n"
        "site.aci: warning: ACI 3 is not defined, yet 1 node of finished.json maps to it: "
        "\"Lawn\"\n"
        "site.aci: warning: ACI 5 is not defined, yet 1 node of finished.json maps to it: "
        "\"Pond\"\n";

    const support::ProcessResult strict = folder.Run({"check", "site.aci", "--scene", "finished.json"});
    EXPECT_EQ(strict.status, 1);
    EXPECT_EQ(strict.out, tableLines +
                              "finished.json: note: wire colour #C86432 is not in the filtered "
                              "palette, so strict matching skips node \"Imported sketch\"\n"
                              "site.aci: 4 ACI numbers defined, 2 errors, 2 warnings\n");

    const support::ProcessResult nearest =
        folder.Run({"check", "site.aci", "--scene", "finished.json", "--no-strict", "--no-filter"});
    EXPECT_EQ(nearest.status, 1);
    const auto lines = support::LinesOf(nearest.out);
    EXPECT_TRUE(Contains(lines,
                         "site.aci: warning: ACI 23 is not defined, yet 1 node of finished.json "
                         "maps to it: \"Imported sketch\""))
        << nearest.out;
    EXPECT_TRUE(Contains(lines,
                         "finished.json: note: wire colour #FC0000 is not in the plain palette; "
                         "its 2 nodes \"Wall-North\", \"Wall-South\" take the nearest, ACI 1"))
        << nearest.out;
}

TEST(CheckCommand, ReportsWhereTheRunWouldStop) {
    const std::string geometry =
        R"({ "name": "Box", "object": "geometry", "wire": "#FC0000", "children": [] })";
    const struct {
        const char* what;
        std::string scene;
        const char* expected;
    } cases[] = {
        {"no material in the library",
         R"({"materials": [], "root": {"children": [)" + geometry + "]}}",
         "s.json: error: the run stops: \"No material defined in scene library!\""},
        {"no translatable node", R"({"materials": ["Brick"], "root": {"children": []}})",
         "s.json: error: the run stops: \"No translatable nodes in the scene!\""},
    };
    for (const auto& c : cases) {
        WorkFolder folder;
        folder.Write("t.aci", "Brick\t1\n");
        folder.Write("s.json", c.scene);
        const support::ProcessResult result = folder.Run({"check", "t.aci", "--scene", "s.json"});
        EXPECT_EQ(result.status, 1) << c.what;
        EXPECT_TRUE(Contains(support::LinesOf(result.out), c.expected)) << c.what << "\n" << result.out;
    }

    WorkFolder folder;
    const support::ProcessResult unopened = folder.Run({"check", "missing.aci"});
    EXPECT_EQ(unopened.status, 1);
    EXPECT_EQ(
        support::LinesOf(unopened.out).front(),
        "missing.aci: error: cannot open the file (No such file or directory); the run stops: "
        "\"Error opening file!\"");
}

TEST(TableTools, UsageErrorsAndUnreadableScenesExitWithTwo) {
    const std::vector<std::vector<std::string>> cases = {
        {"check"},
        {"check", "t.aci", "--no-strict"},
        {"check", "t.aci", "--scene", "missing.json"},
        {"check", "t.aci", "--scene", "broken.json"},
        {"draft"},
        {"draft", "missing.json"},
        {"draft", "broken.json"},
        {"draft", "s.json", "--output", "no/such/folder/t.aci"},
    };
    for (const auto& args : cases) {
        WorkFolder folder;
        folder.Write("t.aci", "Brick\t1\n");
        folder.Write("broken.json", "{\"materials\": [\"Brick\"], \"root\": ");
        folder.Write("s.json", R"({"materials": ["Brick"], "root": {"children": [
            {"object": "geometry", "wire": "#FC0000", "material": "Brick", "children": []}]}})");
        const support::ProcessResult result = folder.Run(args);
        std::string shown;
        for (const auto& arg : args) shown += arg + " ";
        EXPECT_EQ(result.status, 2) << shown << "\n" << result.out << result.err;
        EXPECT_NE(result.err, "") << shown;
    }
}

}  // namespace
