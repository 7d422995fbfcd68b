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

TEST(CheckCommand, ChecksTheTableAgainstTheSceneUnderTheMatchingOptions) {
    WorkFolder folder;
    folder.CopyFixture("site.aci");
    folder.CopyFixture("finished.json");
    // What the strict run says about the table itself: two errors and two warnings, which are the
    // totals of its last line. The note on the skipped node adds to neither.
    const std::string tableLines =
        "site.aci:1: error: material \"brick \" of ACI 1 is not in the material library of "
        "finished.json; did you mean \"Brick\"?\n"
        "site.aci:3: error: material \"Slate\" of ACI 30 is not in the material library of "
        "finished.json\n"
        "site.aci: warning: ACI 3 is not defined, yet 1 node of finished.json maps to it: "
        "\"Lawn\"\n"
        "site.aci: warning: ACI 5 is not defined, yet 1 node of finished.json maps to it: "
        "\"Pond\"\n";

    // Without options the match is strict and uses the filtered palette. #C86432 is 200, 100, 50,
    // which is no entry there, so its node gets no number and no missing definition can be
    // reported for it.
    const support::ProcessResult strict = folder.Run({"check", "site.aci", "--scene", "finished.json"});
    EXPECT_EQ(strict.status, 1);
    EXPECT_EQ(strict.out, tableLines +
                              "finished.json: note: wire colour #C86432 is not in the filtered "
                              "palette, so strict matching skips node \"Imported sketch\"\n"
                              "site.aci: 4 ACI numbers defined, 2 errors, 2 warnings\n");

    // Both options change the outcome. The sketch's colour now takes the nearest plain entry, 23,
    // which the table does not define. The walls' red of 252 is the filtered form of ACI 1, whose
    // plain red is 250, so they too are matched by distance and a note says so.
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

// Status 1 covers a problem found in the table as well as a table or scene the run would stop at.
// Even a table that cannot be opened is a finding on standard output, so standard error stays
// empty in each case.
TEST(CheckCommand, ExitsWithOneWhenTheRunWouldAskOrStop) {
    const struct {
        const char* what;
        std::vector<std::string> args;
        int status;
    } cases[] = {
        {"a table the run reads without a question", {"check", "t.aci"}, 0},
        {"a table that cannot be opened", {"check", "missing.aci"}, 1},
        {"a scene without materials", {"check", "t.aci", "--scene", "bare.json"}, 1},
    };
    // The table is sound in each case, so a status of 1 comes from the missing file or from the
    // scene's empty material list.
    for (const auto& c : cases) {
        WorkFolder folder;
        folder.Write("t.aci", "Brick\t1\n");
        folder.Write("bare.json", R"({"materials": [], "root": {"children": [
            {"object": "geometry", "wire": "#FC0000", "children": []}]}})");
        const support::ProcessResult result = folder.Run(c.args);
        EXPECT_EQ(result.status, c.status) << c.what << "\n" << result.out << result.err;
        EXPECT_EQ(result.err, "") << c.what;
    }
}

// Status 2 means that the command could not do its work, and standard error has to say why. A
// scene that cannot be opened belongs here, while a missing table is a finding of check and gives
// 1. Matching options without --scene are a usage error, as there is nothing to match.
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
        // t.aci and s.json are sound, so that only the arguments, the scene cut off after "root"
        // or the output folder that does not exist can make a case fail.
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
