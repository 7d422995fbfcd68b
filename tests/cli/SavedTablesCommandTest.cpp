// Tables saved by editors and spreadsheets, through the command: check says what is wrong
// with the file, and a translation says which library name a missing one was meant to be.
#include <gtest/gtest.h>

#include <string>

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

}  // namespace
