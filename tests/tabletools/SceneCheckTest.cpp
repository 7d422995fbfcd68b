// A table against the scene it is meant for: names the library lacks, numbers the
// nodes use that the table leaves out, colours that match only approximately.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Findings.h"
#include "scenejson/SceneFile.h"
#include "tabletools/TableCheck.h"
#include "tests/support/TempFolder.h"

namespace tabletools {
namespace {

using K = DiagnosticKind;

const std::string kFixtures = TABLETOOLS_FIXTURES;

// The part of a diagnostic that the matching cases compare: texts and byte ranges are left out, so
// a reworded message does not break them.
struct Kept {
    DiagnosticKind kind;
    long line;
    int aci;
    bool operator==(const Kept& other) const {
        return kind == other.kind && line == other.line && aci == other.aci;
    }
};

// googletest prints a failed comparison through this, found by Kept's namespace.
void PrintTo(const Kept& kept, std::ostream* out) {
    *out << "{kind " << static_cast<int>(kept.kind) << ", line " << kept.line << ", ACI "
         << kept.aci << "}";
}

// Takes the top-level diagnostics only, in their order; notes are not looked at.
std::vector<Kept> KindsOf(const TableCheck& check) {
    std::vector<Kept> kinds;
    for (const Diagnostic& d : check.diagnostics) kinds.push_back({d.kind, d.line, d.aci});
    return kinds;
}

TEST(SceneCheck, FindsWhatTheRunWouldMissUnderEachMatching) {
    const struct {
        const char* what;
        CheckOptions options;
        std::vector<Kept> expected;
    } cases[] = {
        {"strict, filtered",
         {true, true},
         {{K::NameNotInLibrary, 1, 1},
          {K::NameNotInLibrary, 3, 30},
          {K::NumberNotDefined, 0, 3},
          {K::NumberNotDefined, 0, 5},
          {K::InexactColour, 0, 0}}},
        {"nearest colours of the plain palette",
         {false, false},
         {{K::NameNotInLibrary, 1, 1},
          {K::NameNotInLibrary, 3, 30},
          {K::NumberNotDefined, 0, 3},
          {K::NumberNotDefined, 0, 5},
          {K::NumberNotDefined, 0, 23},
          // One note a wire colour, in the order of the packed colours.
          {K::InexactColour, 0, 1},
          {K::InexactColour, 0, 40},
          {K::InexactColour, 0, 40},
          {K::InexactColour, 0, 3},
          {K::InexactColour, 0, 23},
          {K::InexactColour, 0, 5},
          {K::InexactColour, 0, 4}}},
    };
    for (const auto& c : cases) {
        scenejson::SceneReadResult read = scenejson::ReadSceneFile(kFixtures + "/finished.json");
        ASSERT_TRUE(read) << read.error;
        const TableCheck check =
            CheckTable(kFixtures + "/site.aci", read.scene.get(), "finished.json", c.options);
        EXPECT_EQ(KindsOf(check), c.expected) << c.what;
    }
}

TEST(SceneCheck, SuggestsTheLibraryNameThatDiffersOnlyInCaseOrSpaces) {
    scenejson::SceneReadResult read = scenejson::ReadSceneFile(kFixtures + "/finished.json");
    ASSERT_TRUE(read) << read.error;
    const TableCheck check = CheckTable(kFixtures + "/site.aci", read.scene.get(), "finished.json", {});
    ASSERT_GE(check.diagnostics.size(), 2u);
    EXPECT_EQ(check.diagnostics[0].suggestion, std::optional<std::string>("Brick"));
    // nullopt means that no suggestion was made at all; even an empty string would fail here.
    EXPECT_EQ(check.diagnostics[1].suggestion, std::nullopt);
    EXPECT_EQ(check.diagnostics[2].nodes.labels, std::vector<std::string>{"\"Lawn\""});
}

TEST(SceneCheck, FindsWhereTheRunWouldStop) {
    // The one node's #FC0000 is the colour of ACI 1, which the table defines, so the empty library
    // is all there is to report.
    const std::string geometry =
        R"({ "name": "Box", "object": "geometry", "wire": "#FC0000", "children": [] })";
    const struct {
        const char* what;
        std::string scene;
        std::vector<Finding> expected;
    } cases[] = {
        {"no material in the library: no name is judged",
         R"({"materials": [], "root": {"children": [)" + geometry + "]}}",
         {{K::EmptyLibrary, 0, {},
           "s.json: error: the run stops: \"No material defined in scene library!\""}}},
        {"no translatable node",
         R"({"materials": ["Brick"], "root": {"children": []}})",
         {{K::NoTranslatableNodes, 0, {},
           "s.json: error: the run stops: \"No translatable nodes in the scene!\""}}},
    };
    for (const auto& c : cases) {
        support::TempFolder folder;
        folder.Write("t.aci", "Brick\t1\n");
        // The scene is read from text under the name s.json, and the expected findings name that
        // and not the table, so no temporary path has to be cut from them.
        scenejson::SceneReadResult read = scenejson::ReadSceneText(c.scene, "s.json");
        ASSERT_TRUE(read) << read.error;
        const TableCheck check = CheckTable(folder / "t.aci", read.scene.get(), "s.json", {});
        EXPECT_EQ(FindingsOf(check.diagnostics), c.expected) << c.what;
        // The count is checked as well as the list: a finding that stops the run must count as an
        // error, not just be printed.
        EXPECT_EQ(check.errors, 1) << c.what;
    }
}

}  // namespace
}  // namespace tabletools
