// Tables saved by editors and spreadsheets, through the command: check says what is wrong
// with the file, and a translation says which library name a missing one was meant to be.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "WorkFolder.h"

namespace {

const char kScene[] = R"({"materials": ["Brick", "Béton"], "root": {"children": [
  {"name": "Wall", "object": "geometry", "wire": "#FC0000", "children": []},
  {"name": "Slab", "object": "geometry", "wire": "#0000FC", "children": []}]}})";

const char kMark[] = "\xEF\xBB\xBF";

TEST(SavedTablesCommand, CheckFailsOnAByteOrderMarkThatTheRunWouldReadAsAName) {
    WorkFolder folder;
    folder.Write("t.aci", std::string(kMark) + "Brick\t1\nB\xE9ton\t5\n");
    folder.Write("s.json", kScene);
    const support::ProcessResult alone = folder.Run({"check", "t.aci"});
    EXPECT_EQ(alone.status, 1);
    EXPECT_EQ(alone.out,
              "t.aci:1: error: the file starts with a UTF-8 byte-order mark, which becomes part of "
              "the first name; save without it\n"
              "t.aci:2: warning: material name \"B\\xE9ton\" of ACI 5 is not UTF-8, in which "
              "scene files and drawings name materials; read as Windows-1252 (\"ANSI\") it is "
              "\"Béton\"\n"
              "t.aci: 2 ACI numbers defined, 1 error, 1 warning\n");
    const support::ProcessResult against = folder.Run({"check", "t.aci", "--scene", "s.json"});
    EXPECT_EQ(against.status, 1);
    EXPECT_EQ(against.out,
              "t.aci:1: error: the file starts with a UTF-8 byte-order mark, which becomes part of "
              "the first name; save without it\n"
              "t.aci:1: error: material \"\\xEF\\xBB\\xBFBrick\" of ACI 1 is not in the material "
              "library of s.json; did you mean \"Brick\"? (the byte-order mark in front is part "
              "of the name)\n"
              "t.aci:2: error: material \"B\\xE9ton\" of ACI 5 is not in the material library of "
              "s.json; did you mean \"Béton\"? (the table is in the Windows code page, "
              "Windows-1252, and the scene in UTF-8)\n"
              "t.aci: 2 ACI numbers defined, 3 errors, 0 warnings\n");
}

TEST(SavedTablesCommand, TranslateSuggestsTheNameMeantInOneLineAfterTheQuestion) {
    WorkFolder folder;
    folder.Write("s.json", kScene);
    folder.Write("t.aci", std::string(kMark) + "Brick\t1\nB\xE9ton\t5\n");
    const std::string hint =
        "chromabind: material \"\\xEF\\xBB\\xBFBrick\" of ACI 1 is not in the material library "
        "of s.json; did you mean \"Brick\"? (the byte-order mark in front is part of the name); "
        "\"chromabind check t.aci --scene s.json\" lists this and 1 more name like it\n";
    const support::ProcessResult yes = folder.Run({"translate", "s.json", "t.aci", "-y"});
    EXPECT_EQ(yes.status, 0);
    EXPECT_EQ(yes.err,
              "Chromabind question: 2 material(s) in your file are not defined in library!\n"
              "Continue? [y/N] y\n" +
                  hint);

    // No question to follow: the line still comes, at the end of the run.
    const support::ProcessResult quiet = folder.Run({"translate", "s.json", "t.aci", "--quiet"});
    EXPECT_EQ(quiet.status, 0);
    EXPECT_EQ(quiet.err, hint);

    // A name that no fix matches gets no line.
    folder.Write("t.aci", "Brick\t1\nSlate\t5\n");
    const support::ProcessResult plain = folder.Run({"translate", "s.json", "t.aci", "-y"});
    EXPECT_EQ(plain.err,
              "Chromabind question: 1 material(s) in your file are not defined in library!\n"
              "Continue? [y/N] y\n");
}

// A table gives a drawing its library unless a library file does, and every file written
// of the drawing then holds its names: translate refuses, before the run, a table whose
// names cannot be written, and check says the same, line for line, exactly then.
TEST(SavedTablesCommand, CheckErrsWhereTranslateWouldRefuseTheNamesOfADrawingsLibrary) {
    const std::string utf8 = "B\xC3\xA9ton\t1\nStahltr\xC3\xA4ger\t4\n";
    std::string utf16 = "\xFF\xFE";
    for (const char c : std::string("Beton\t1\nStahl\t4\n")) utf16 += std::string{c, '\0'};
    const struct {
        const char* encoding;
        std::string table;
        // Without and with --materials.
        int translated[2];
    } cases[] = {
        {"UTF-8", utf8, {0, 0}},
        // With a library file the names are only looked up: the run asks about the
        // missing one, and no answer stops it.
        {"UTF-8 with a byte-order mark", std::string(kMark) + utf8, {2, 1}},
        {"Windows-1252", "B\xE9ton\t1\nStahltr\xE4ger\t4\n", {2, 1}},
        // No line reads as written: no name to refuse, and the run stops on its own.
        {"UTF-16", utf16, {1, 1}},
    };
    WorkFolder folder;
    folder.Write("d.dxf", support::ReadBytes(std::string(CHROMABIND_EXAMPLES) + "/office.dxf"));
    folder.Write("lib.json", "[\"B\xC3\xA9ton\", \"Stahltr\xC3\xA4ger\"]");
    for (const auto& c : cases) {
        for (const bool library : {false, true}) {
            SCOPED_TRACE(std::string(c.encoding) + (library ? " with --materials" : ""));
            folder.Write("t.aci", c.table);
            std::vector<std::string> translate = {"translate", "d.dxf", "t.aci", "-o", "out.json"};
            std::vector<std::string> check = {"check", "t.aci", "--scene", "d.dxf"};
            if (library) {
                for (auto* args : {&translate, &check}) args->insert(args->end(), {"--materials", "lib.json"});
            }
            const support::ProcessResult translated = folder.Run(translate);
            const support::ProcessResult checked = folder.Run(check);
            EXPECT_EQ(translated.status, c.translated[library]) << translated.err;
            EXPECT_EQ(checked.status, translated.status == 0 ? 0 : 1) << checked.out;
            EXPECT_EQ(std::filesystem::exists(folder / "out.json"), translated.status == 0);
            std::filesystem::remove(folder / "out.json");

            // The refusal is check's findings about the names, then what it means.
            std::vector<std::string> findings = support::LinesOf(translated.err);
            const std::string refused =
                "chromabind translate: the drawing's material library cannot take its names "
                "from t.aci; nothing was written";
            const bool refusedRun = !findings.empty() && findings.back() == refused;
            EXPECT_EQ(refusedRun, translated.status == 2) << translated.err;
            EXPECT_EQ(checked.out.find("library takes its names from this table") != std::string::npos,
                      refusedRun)
                << checked.out;
            if (!refusedRun) continue;
            findings.pop_back();
            ASSERT_FALSE(findings.empty());
            for (const std::string& finding : findings) {
                EXPECT_TRUE(finding.rfind("t.aci:1: error: ", 0) == 0 ||
                            finding.rfind("t.aci:2: error: ", 0) == 0)
                    << finding;
                EXPECT_NE(finding.find("save the table"), std::string::npos) << finding;
                EXPECT_NE(checked.out.find(finding + "\n"), std::string::npos) << checked.out;
            }
        }
    }
}

}  // namespace
