// The chromabind command, run as a user runs it, on files in a temporary folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "WorkFolder.h"

namespace fs = std::filesystem;

namespace {

using support::ProcessResult;
using support::ReadBytes;

// Each test gets a fresh folder with this scene and table. Wall and door share ACI 1, the pane is
// 4 and the tree is 3, which the table leaves out; the sun is a light and is not collected. The
// door already carries a material, and the pane's colour is written as an array, so that both
// cases are covered.
class Command : public ::testing::Test {
protected:
    Command() {
        Write("scene.json", R"({
  "materials": ["Brick", "Glass", "Timber"],
  "author": "site office",
  "root": {"name": "", "children": [
    {"name": "wall", "object": "geometry", "wire": "#FC0000", "layer": "A-WALL"},
    {"name": "pane", "object": "geometry", "wire": [0, 252, 252], "material": null},
    {"name": "door", "object": "geometry", "wire": "#FC0000", "material": "Timber"},
    {"name": "tree", "object": "geometry", "wire": "#00FC00"},
    {"name": "sun", "object": "light", "wire": "#FFFF00"}
  ]}
}
)");
        Write("table.aci", "Brick\t1\nGlass\t4\n");
    }

    void Write(const std::string& name, const std::string& bytes) { work.Write(name, bytes); }

    ProcessResult Run(const std::vector<std::string>& args, const std::string& input = "") {
        return work.Run(args, input);
    }

    // name -> material (or null) of each node of a written scene.
    std::map<std::string, nlohmann::json> MaterialsIn(const std::string& name) {
        // Looks at the root's direct children only, and keys them by name, so a repeated name
        // would keep the last node's material. A node without the key reads as null, the same as
        // one whose material is null.
        std::map<std::string, nlohmann::json> materials;
        const auto document = nlohmann::json::parse(ReadBytes(folder / name));
        for (const auto& node : document["root"]["children"])
            materials[node["name"]] = node.value("material", nlohmann::json());
        return materials;
    }

    WorkFolder work;
    // Must stay declared after work: members are initialised in the order of their declaration,
    // and this one is taken from work.
    const fs::path& folder = work.Path();
};

// The table gives ACI 1 to Brick, yet the door stays Timber, because a material that a node
// already has is kept. The one node in the message is the tree, whose number 3 has no line in the
// table.
TEST_F(Command, TranslatesTheSceneAndWritesItWithOnlyTheMaterialsChanged) {
    const ProcessResult outcome = Run({"translate", "scene.json", "table.aci", "--output", "out.json"});
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(outcome.err, "Chromabind info: material of 1 node(s) could't be set!\n");
    const auto materials = MaterialsIn("out.json");
    EXPECT_EQ(materials.at("wall"), "Brick");
    EXPECT_EQ(materials.at("pane"), "Glass");
    EXPECT_EQ(materials.at("door"), "Timber");
    EXPECT_TRUE(materials.at("tree").is_null());

    // What the translation does not use has to survive: unknown keys such as author and layer, and
    // the array form of the pane's colour. The light must not even gain a material key.
    const auto written = nlohmann::ordered_json::parse(ReadBytes(folder / "out.json"));
    EXPECT_EQ(written["author"], "site office");
    EXPECT_EQ(written["root"]["children"][0]["layer"], "A-WALL");
    EXPECT_EQ(written["root"]["children"][1]["wire"].dump(), "[0,252,252]");
    EXPECT_FALSE(written["root"]["children"][4].contains("material"));
}

// The report has a line for each geometry node, also for the tree that got nothing, and none for
// the light. Colours are shown as hex whatever form the scene uses: the pane's 0, 252, 252 becomes
// #00FCFC. With --quiet the message about the tree is gone, but the report still appears.
TEST_F(Command, ReportsEachCollectedNode) {
    const ProcessResult outcome = Run({"translate", "scene.json", "table.aci", "--quiet", "--report"});
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(outcome.err, "");
    EXPECT_EQ(outcome.out,
              "node\twire\taci\tbefore\tafter\n"
              "wall\t#FC0000\t1\t-\tBrick\n"
              "pane\t#00FCFC\t4\t-\tGlass\n"
              "door\t#FC0000\t1\tTimber\tTimber\n"
              "tree\t#00FC00\t3\t-\t-\n");
}

// The second line defines ACI 1 again, which makes the run ask. YES in capitals is accepted, and
// --yes needs no input at all.
TEST_F(Command, QuestionsAreAnsweredFromStandardInputOrByYes) {
    Write("twice.aci", "Brick\t1\nGlass\t1\n");
    const ProcessResult no = Run({"translate", "scene.json", "twice.aci", "-o", "out.json"}, "n\n");
    EXPECT_EQ(no.status, 1);
    EXPECT_NE(no.err.find("Material index 1 already defined\nContinue? [y/N]"), std::string::npos)
        << no.err;
    EXPECT_FALSE(fs::exists(folder / "out.json")) << "a stopped run writes nothing";

    const ProcessResult typed = Run({"translate", "scene.json", "twice.aci"}, "YES\n");
    EXPECT_EQ(typed.status, 0) << typed.err;
    const ProcessResult yes = Run({"translate", "scene.json", "twice.aci", "--yes"});
    EXPECT_EQ(yes.status, 0) << yes.err;
    // With no input the question meets the end of standard input, which counts as a no.
    const ProcessResult endOfInput = Run({"translate", "scene.json", "twice.aci"});
    EXPECT_EQ(endOfInput.status, 1);
}

// Status 1 is a run that was cancelled or stopped, 2 a scene or command line that could not be
// used. The message for a bad scene value gives its path within the file, here the wire that is no
// colour.
TEST_F(Command, ExitStatusTellsHowTheRunEnded) {
    Write("broken.json", R"({"materials": [], "root": {"children": [{"wire": "red"}]}})");
    const struct {
        const char* what;
        std::vector<std::string> args;
        int status;
        const char* message;
    } cases[] = {
        {"no table and no terminal: the dialog is cancelled", {"translate", "scene.json"}, 1, ""},
        {"a table that cannot be opened", {"translate", "scene.json", "gone.aci"}, 1,
         "Chromabind error: Error opening file!\n"},
        {"a scene that cannot be read", {"translate", "broken.json", "table.aci"}, 2,
         "broken.json: root.children[0].wire"},
        {"a scene that is not there", {"translate", "nowhere.json", "table.aci"}, 2,
         "nowhere.json"},
        {"no subcommand", {}, 2, ""},
        {"an unknown option", {"translate", "scene.json", "--fast"}, 2, "--fast"},
    };
    for (const auto& c : cases) {
        const ProcessResult outcome = Run(c.args);
        EXPECT_EQ(outcome.status, c.status) << c.what << "\n" << outcome.err;
        // An empty message is found in any text, so those cases check the status alone.
        EXPECT_NE(outcome.err.find(c.message), std::string::npos) << c.what << "\n" << outcome.err;
    }
}

// Without an output option the translation leaves no trace in the input. Naming the input as the
// output replaces it, so the scene has to be read completely before it is written.
TEST_F(Command, TheInputSceneIsOnlyChangedWhenNamedAsTheOutput) {
    const std::string original = ReadBytes(folder / "scene.json");
    EXPECT_EQ(Run({"translate", "scene.json", "table.aci", "--quiet"}).status, 0);
    EXPECT_EQ(ReadBytes(folder / "scene.json"), original);
    EXPECT_EQ(Run({"translate", "scene.json", "table.aci", "--quiet", "-o", "scene.json"}).status,
              0);
    EXPECT_EQ(MaterialsIn("scene.json").at("wall"), "Brick");
}

// The default is strict matching in the filtered palette, where ACI 1 has a red of 252; a red of
// 250 is therefore no match and prints 0. With --no-filter the plain palette holds 250 as ACI 1,
// and with --no-strict the nearest entry to 1, 2, 3 is 178.
TEST_F(Command, MatchPrintsTheNumberOfEachColour) {
    const ProcessResult arguments = Run({"match", "#FC0000", "250,0,0", "#FFFFFF"});
    EXPECT_EQ(arguments.status, 0);
    EXPECT_EQ(arguments.out, "1\n0\n255\n");
    EXPECT_EQ(Run({"match", "--no-filter", "250,0,0"}).out, "1\n");
    EXPECT_EQ(Run({"match", "--no-strict", "1,2,3"}).out, "178\n");
}

// One answer line per input line, whatever the lines hold, so that the answers can be
// put beside the input; what cannot be read is reported with its line number.
TEST_F(Command, MatchAnswersEveryLineAndReportsTheUnreadableOnes) {
    const ProcessResult piped =
        Run({"match"}, "#FC0000\nnot a colour\n\n# F0000\r\n#00FC00\r\n 0, 0 ,252\n" +
                           std::string(5000000, 'x') + "\n\x01\x7F\xE9\n");
    EXPECT_EQ(piped.out, "1\n\n\n\n3\n5\n\n\n");
    EXPECT_EQ(piped.status, 2);
    const std::string expected = "expected \"#RRGGBB\" or \"R,G,B\", got \"";
    // What a line holds is escaped, and a long one cut: one message line each.
    EXPECT_EQ(piped.err, "chromabind match: standard input, line 2: " + expected + "not a colour\"\n"
                         "chromabind match: standard input, line 3: " + expected + "\"\n"
                         "chromabind match: standard input, line 4: " + expected + "# F0000\\r\"\n"
                         "chromabind match: standard input, line 7: " + expected +
                             std::string(40, 'x') + "\"...\n"
                         "chromabind match: standard input, line 8: " + expected +
                             "\\x01\\x7F\\xE9\"\n");

    // Colours given as arguments keep the same rule of one answer each, but their messages carry
    // no line number.
    const ProcessResult arguments = Run({"match", "x", "#FFFFFF"});
    EXPECT_EQ(arguments.out, "\n255\n");
    EXPECT_EQ(arguments.err, "chromabind match: " + expected + "x\"\n");
    EXPECT_EQ(arguments.status, 2);
}

// Lines that straddle the blocks the input is read in, and one longer than any block.
TEST_F(Command, MatchReadsLinesOfAnyLengthAcrossBlocks) {
    // Each of these lines is nine bytes long, so its ends drift across blocks of any power-of-two
    // size instead of falling at the same place in each.
    std::string lines, answers;
    for (int i = 0; i < 100000; ++i) {
        lines += " 252,0,0\n";
        answers += "1\n";
    }
    // The first of these lines has a mebibyte of blanks before its colour. The last has no line
    // end and must still be answered, hence two answers of 3.
    lines += std::string(1 << 20, ' ') + "#00FC00\n0,252,0";
    answers += "3\n3\n";
    const ProcessResult outcome = Run({"match"}, lines);
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    // Compared inside EXPECT_TRUE so that a failure prints a size and not some 200,000 bytes of
    // answers.
    EXPECT_TRUE(outcome.out == answers) << outcome.out.size() << " bytes of answers";
}

// More answers than a pipe holds, so that the reader is gone while they are written.
TEST_F(Command, MatchReportsAClosedOutputOnceAndFails) {
    std::string lines;
    // Two bytes of answer for each line make 200,000 bytes, well above the 64 KiB a Linux pipe
    // holds by default.
    for (int i = 0; i < 100000; ++i) lines += "#FC0000\n";
    const std::string input = work.Write("colours.txt", lines);
    for (const char* into : {"| head -1 >/dev/null", ">/dev/full"}) {
        // Bash is needed for PIPESTATUS, which gives the status of match and not that of head. The
        // command arrives as $0 and the input as $1, so neither path is parsed as script.
        // /dev/full refuses each write as a full disk would, and the echoed status is all that
        // reaches standard output.
        const std::string script = std::string("\"$0\" match <\"$1\" ") + into +
                                   "; echo \"${PIPESTATUS[0]}\"";
        const ProcessResult outcome = support::RunProcess(
            "/bin/bash", {"-c", script, CHROMABIND_COMMAND, input}, folder);
        // A process killed by SIGPIPE would show 141 here, so 2 also proves that the command met
        // the write error itself.
        EXPECT_EQ(outcome.out, "2\n") << into;
        EXPECT_EQ(support::LinesOf(outcome.err).size(), 1u) << into << outcome.err;
        EXPECT_EQ(outcome.err.rfind("chromabind: cannot write to standard output: ", 0), 0u)
            << into << outcome.err;
    }
}

}  // namespace
