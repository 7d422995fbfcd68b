// A scene finished by hand teaches the table for the next drawing: its draft reads back
// through check and, applied to the bare drawing, gives the materials it proposes.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "WorkFolder.h"
#include "scenejson/SceneFile.h"

namespace {

struct Options {
    const char* what;
    std::vector<std::string> flags;
    // Every number's nodes carry one material, so the draft restores them all.
    bool restoresEveryMaterial;
};

std::vector<std::string> With(std::vector<std::string> args, const std::vector<std::string>& more) {
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

// name per ACI number, from the drafted table.
std::map<std::string, std::string> Proposals(const std::string& table) {
    std::map<std::string, std::string> proposals;
    for (const std::string& line : support::LinesOf(table)) {
        const auto tab = line.find('\t');
        proposals[line.substr(tab + 1)] = line.substr(0, tab);
    }
    return proposals;
}

struct ReportRow {
    std::string aci;
    std::string after;
};

// node name -> its row of translate --report.
std::map<std::string, ReportRow> Report(const std::string& out) {
    std::map<std::string, ReportRow> rows;
    for (const std::string& line : support::LinesOf(out)) {
        std::vector<std::string> fields;
        std::string::size_type start = 0;
        for (auto tab = line.find('\t'); tab != std::string::npos; tab = line.find('\t', start)) {
            fields.push_back(line.substr(start, tab - start));
            start = tab + 1;
        }
        fields.push_back(line.substr(start));
        if (fields.size() == 5 && fields[0] != "node") rows[fields[0]] = {fields[2], fields[4]};
    }
    return rows;
}

std::string MaterialOf(const scene::Scene& scene, const std::string& node) {
    for (std::size_t i = 0; i < scene.NodeCount(); ++i) {
        const scene::Node& candidate = scene.NodeAt(i);
        if (candidate.Name() != node) continue;
        return candidate.AssignedMtl() ? candidate.AssignedMtl()->GetName() : "-";
    }
    return "?";
}

// The drawing as it came from CAD: the same nodes, no node with a material.
void WriteBare(const std::string& finished, const std::string& bare) {
    scenejson::SceneReadResult read = scenejson::ReadSceneFile(finished);
    ASSERT_TRUE(read) << read.error;
    for (std::size_t i = 0; i < read.scene->NodeCount(); ++i)
        read.scene->NodeAt(i).WithMaterial(nullptr);
    ASSERT_TRUE(scenejson::WriteSceneFile(*read.scene, bare, read.record.get()));
}

// Every problem check finds concerns a name the draft left empty.
void ExpectOnlyEmptyNames(const support::ProcessResult& checked) {
    for (const std::string& line : support::LinesOf(checked.out)) {
        if (line.find(": error: ") == std::string::npos &&
            line.find(": warning: ") == std::string::npos)
            continue;
        const bool aboutEmptyName = line.find("has an empty material name") != std::string::npos;
        EXPECT_TRUE(aboutEmptyName) << line;
    }
}

TEST(RoundTrip, AFinishedSceneTeachesTheTableForItsNextDrawing) {
    const Options optionSets[] = {
        {"the panel's defaults", {}, true},
        {"nearest colours", {"--no-strict"}, true},
        // On the plain palette the roof's orange and the doors' yellow both map to ACI 40.
        {"nearest colours of the plain palette", {"--no-strict", "--no-filter"}, false},
    };
    for (const Options& options : optionSets) {
        SCOPED_TRACE(options.what);
        WorkFolder folder;
        const std::string finished = folder.CopyFixture("finished.json");
        WriteBare(finished, folder / "bare.json");

        const support::ProcessResult drafted =
            folder.Run(With({"draft", "finished.json", "--output", "drafted.aci"}, options.flags));
        ASSERT_EQ(drafted.status, 0) << drafted.err;
        const auto proposals = Proposals(support::ReadBytes(folder / "drafted.aci"));

        ExpectOnlyEmptyNames(folder.Run({"check", "drafted.aci"}));
        ExpectOnlyEmptyNames(
            folder.Run(With({"check", "drafted.aci", "--scene", "finished.json"}, options.flags)));

        // --yes: the empty names are names the library lacks, which the run asks about.
        const support::ProcessResult translated = folder.Run(With(
            {"translate", "bare.json", "drafted.aci", "--yes", "--report", "--output", "out.json"},
            options.flags));
        ASSERT_EQ(translated.status, 0) << translated.err;
        scenejson::SceneReadResult original = scenejson::ReadSceneFile(finished);
        ASSERT_TRUE(original);
        const auto rows = Report(translated.out);
        ASSERT_FALSE(rows.empty()) << translated.out;
        for (const auto& [node, row] : rows) {
            const auto proposal = proposals.find(row.aci);
            const std::string proposed =
                proposal == proposals.end() || proposal->second.empty() ? "-" : proposal->second;
            EXPECT_EQ(row.after, proposed) << node;
            if (options.restoresEveryMaterial && row.aci != "0") {
                EXPECT_EQ(row.after, MaterialOf(*original.scene, node)) << node;
            }
        }
    }
}

TEST(RoundTrip, NamesThatCannotBeWrittenStayUnassignedAndTheRestComeBack) {
    WorkFolder folder;
    const std::string finished = folder.CopyFixture("odd-names.json");
    WriteBare(finished, folder / "bare.json");
    ASSERT_EQ(folder.Run({"draft", "odd-names.json", "--output", "drafted.aci"}).status, 0);

    ExpectOnlyEmptyNames(folder.Run({"check", "drafted.aci", "--scene", "odd-names.json"}));
    const support::ProcessResult translated =
        folder.Run({"translate", "bare.json", "drafted.aci", "--yes", "--report"});
    ASSERT_EQ(translated.status, 0) << translated.err;
    const auto rows = Report(translated.out);
    const std::map<std::string, std::string> expected = {
        {"A", "-"}, {"B", "-"},         {"C", "-"},    {"D", std::string(128, 'L')},
        {"E", "-"}, {"F", "Trailing "}, {"G", "Cr\r"},
    };
    ASSERT_EQ(rows.size(), expected.size()) << translated.out;
    for (const auto& [node, material] : expected) EXPECT_EQ(rows.at(node).after, material) << node;
}

}  // namespace
