// chromabind on CAD drawings and into glTF, run as a user runs it: the pipeline from a
// drawing and its table to a validated .glb, convert, and the usage errors of file names.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "WorkFolder.h"
#include "tests/gltf/ReadBack.h"

namespace fs = std::filesystem;

namespace {

using support::ProcessResult;
using support::ReadBytes;

// Layer A-WALL is red (1), layer 0 of the block takes the insert's layer, the shaft is
// BYBLOCK and takes the insert's colour 5; a text is skipped.
const char kDrawing[] = R"(0
SECTION
2
TABLES
0
TABLE
2
LAYER
0
LAYER
2
A-WALL
70
0
62
1
0
ENDTAB
0
ENDSEC
0
SECTION
2
BLOCKS
0
BLOCK
8
0
2
POST
10
0
20
0
30
0
0
CIRCLE
5
B1
8
0
62
0
10
0
20
0
30
0
40
0.5
39
2
0
ENDBLK
0
ENDSEC
0
SECTION
2
ENTITIES
0
3DFACE
5
2A
8
A-WALL
10
0
20
0
30
0
11
4
21
0
31
0
12
4
22
0
32
3
13
0
23
0
33
3
0
INSERT
5
2B
8
A-WALL
62
5
2
POST
10
6
20
0
30
0
0
TEXT
5
2C
8
A-WALL
10
0
20
0
30
0
40
1
1
Wall
0
ENDSEC
0
EOF
)";

const std::string kUnitlessNote =
    "house.dxf: the drawing names no unit ($INSUNITS): its coordinates are taken as metres; --units UNIT (mm, cm, "
    "m, in, ft, ...) says otherwise\n";

// How far the file's vertices reach along one of glTF's axes, every node's transform
// applied.
double WallExtent(const gltf_samples::ReadBack& glb, std::size_t axis) {
    double low = 1e300, high = -1e300;
    for (const gltf_samples::Vec3& p : glb.AllWorldPositions()) {
        low = std::min(low, p[axis]);
        high = std::max(high, p[axis]);
    }
    return high - low;
}

// A wall 4000 units long, in the unit $INSUNITS numbers (none: no header).
std::string WallDrawing(std::optional<int> insunits) {
    std::string drawing;
    if (insunits) drawing += "0\nSECTION\n2\nHEADER\n9\n$INSUNITS\n70\n" + std::to_string(*insunits) + "\n0\nENDSEC\n";
    return drawing + "0\nSECTION\n2\nENTITIES\n0\n3DFACE\n8\nA-WALL\n11\n4000\n12\n4000\n32\n2800\n"
                     "13\n0\n33\n2800\n0\nENDSEC\n0\nEOF\n";
}

class DrawingCommand : public ::testing::Test {
protected:
    DrawingCommand() {
        work.Write("house.dxf", kDrawing);
        work.Write("house.aci", "Brick\t1\nWater\t5\nSpare\t9\n");
    }

    ProcessResult Run(const std::vector<std::string>& args) { return work.Run(args); }

    gltf_samples::ReadBack ReadGlb(const std::string& name) {
        return gltf_samples::FromBinary(ReadBytes(work.Path() / name));
    }

    // The Khronos validator's verdict: its output, empty when it found nothing to report.
    std::string Validate(const std::string& path) {
        const ProcessResult checked = support::RunProcess(
            "/usr/bin/env",
            {"NODE_PATH=" CHROMABIND_VALIDATOR_MODULES, NODE_EXECUTABLE, GLTF_VALIDATE_SCRIPT, path},
            work.Path());
        return checked.status == 0 ? std::string() : checked.out + checked.err;
    }

    WorkFolder work;
};

std::set<std::string> MaterialNames(const nlohmann::json& gltf) {
    std::set<std::string> names;
    for (const auto& material : gltf.value("materials", nlohmann::json::array()))
        names.insert(material.value("name", ""));
    return names;
}

// Node name -> the name of its mesh's material, or the one its extras keep for a node
// without a mesh; empty for none.
std::map<std::string, std::string> NodeMaterials(const nlohmann::json& gltf) {
    std::map<std::string, std::string> materials;
    for (const auto& node : gltf["nodes"]) {
        std::string material;
        if (node.contains("mesh")) {
            const auto& primitive = gltf["meshes"][node["mesh"].get<std::size_t>()]["primitives"][0];
            material = gltf["materials"][primitive["material"].get<std::size_t>()]["name"];
        } else if (node.contains("extras")) {
            material = node["extras"].value("material", "");
        }
        materials[node.value("name", "")] = material;
    }
    return materials;
}

TEST_F(DrawingCommand, TranslatesADrawingToAValidGlbWithTheTablesMaterialsInOneCommand) {
    const ProcessResult outcome = Run({"translate", "house.dxf", "house.aci", "--output", "house.glb"});
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(outcome.err, "house.dxf: 1 text skipped\n" + kUnitlessNote);
    EXPECT_EQ(Validate("house.glb"), "");

    const gltf_samples::ReadBack glb = ReadGlb("house.glb");
    EXPECT_EQ(MaterialNames(glb.json), (std::set<std::string>{"Brick", "Water"}));
    // The material takes the palette colour of its ACI number, as the host shows it.
    for (const auto& material : glb.json["materials"]) {
        const auto& factor = material["pbrMetallicRoughness"]["baseColorFactor"];
        const std::size_t strongest = material["name"] == "Water" ? 2 : 0;
        EXPECT_GT(factor[strongest].get<double>(), 0.9) << material["name"] << factor;
    }
}

// Without TABLE the table is asked for on the terminal, once, and the drawing's library
// is built from it as from a TABLE given: the same questions, the same scene out.
TEST_F(DrawingCommand, ATableChosenAtThePromptGivesTheDrawingItsLibraryAsATableGiven) {
    // Stone repeats ACI 1, which asks unless quiet; the first definition of a number wins.
    work.Write("repeats.aci", "Brick\t1\nWater\t5\nStone\t1\n");
    const std::string prompt = "ACI Material Table (*.aci), in " + work.Path().string() +
                               "; a name without extension gets .txt (empty to cancel): ";
    const struct {
        std::vector<std::string> flags;
        std::string answers;
    } cases[] = {{{}, "y\n"}, {{"--yes"}, ""}, {{"--quiet"}, ""}, {{"--quiet", "--report"}, ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flags.empty() ? "no flags" : c.flags[0]);
        std::vector<std::string> given = {"translate", "house.dxf", "repeats.aci", "-o", "given.json"};
        std::vector<std::string> asked = {"translate", "house.dxf", "-o", "asked.json"};
        given.insert(given.end(), c.flags.begin(), c.flags.end());
        asked.insert(asked.end(), c.flags.begin(), c.flags.end());
        const ProcessResult withTable = work.Run(given, c.answers);
        ASSERT_EQ(withTable.status, 0) << withTable.err;
        ProcessResult prompted = work.RunOnTerminal(asked, "repeats.aci\n" + c.answers);
        ASSERT_EQ(prompted.status, 0) << prompted.err;
        const auto at = prompted.err.find(prompt);
        ASSERT_NE(at, std::string::npos) << prompted.err;
        EXPECT_EQ(prompted.err.erase(at, prompt.size()), withTable.err);
        EXPECT_EQ(prompted.out, withTable.out);
        EXPECT_EQ(ReadBytes(work.Path() / "asked.json"), ReadBytes(work.Path() / "given.json"));
    }
    const auto scene = nlohmann::json::parse(ReadBytes(work.Path() / "asked.json"));
    EXPECT_EQ(scene["materials"][0]["name"], "Brick");
    EXPECT_EQ(scene["materials"][1]["name"], "Water");
    EXPECT_EQ(scene["materials"].size(), 2u);
}

// A drawing without TABLE whose table is not chosen stops for that reason, not for the
// library the table would have given.
TEST_F(DrawingCommand, ADrawingWhoseTableIsNotChosenStopsSayingWhy) {
    const std::vector<std::string> args = {"translate", "house.dxf", "-y", "-o", "out.json"};
    const ProcessResult cases[] = {work.RunOnTerminal(args, "\n"), work.Run(args)};
    const char* const said[] = {
        "chromabind: the table prompt was cancelled; nothing was written\n",
        "chromabind: no TABLE given, and no terminal to ask for one on; nothing was written\n"};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(said[i]);
        EXPECT_EQ(cases[i].status, 1);
        EXPECT_NE(cases[i].err.find(said[i]), std::string::npos) << cases[i].err;
        EXPECT_EQ(cases[i].err.find("No material"), std::string::npos) << cases[i].err;
    }
    EXPECT_EQ(work.Entries(), (std::vector<std::string>{"house.aci", "house.dxf"}));
}

TEST_F(DrawingCommand, ALibraryFileGivesTheMaterialsTheirLooks) {
    work.Write("looks.json",
               R"(["Water", {"name": "Brick", "color": "#804020", "metallic": 0.5, "roughness": 0.25}])");
    const ProcessResult outcome = Run({"translate", "house.dxf", "house.aci", "--materials",
                                       "looks.json", "--output", "house.gltf", "--quiet"});
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(outcome.err, "") << "--quiet keeps the skipped entities to itself";
    EXPECT_EQ(Validate("house.gltf"), "");
    const gltf_samples::ReadBack gltf =
        gltf_samples::FromEmbedded(ReadBytes(work.Path() / "house.gltf"));
    for (const auto& material : gltf.json["materials"]) {
        if (material["name"] != "Brick") continue;
        const auto& pbr = material["pbrMetallicRoughness"];
        EXPECT_NEAR(pbr["baseColorFactor"][0].get<double>(), 0.2158, 1e-3);  // 0x80, linear
        EXPECT_EQ(pbr["metallicFactor"], 0.5);
        EXPECT_EQ(pbr["roughnessFactor"], 0.25);
    }
}

TEST_F(DrawingCommand, ALibraryFileThatIsNoLibraryStopsTheCommandWithItsPlace) {
    work.Write("bad.json", R"(["Water", {"name": "Brick", "colour": "#804020"}])");
    const ProcessResult outcome =
        Run({"translate", "house.dxf", "house.aci", "--materials", "bad.json", "-o", "out.glb"});
    EXPECT_EQ(outcome.status, 2);
    EXPECT_NE(outcome.err.find("bad.json: [1].colour: unknown key"), std::string::npos) << outcome.err;
    EXPECT_FALSE(fs::exists(work.Path() / "out.glb"));
}

TEST_F(DrawingCommand, ReportShowsEachDrawingNodesAciLayerAndHandle) {
    const ProcessResult outcome = Run({"translate", "house.dxf", "house.aci", "--quiet", "--report"});
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(outcome.out,
              "node\twire\taci\tbefore\tafter\tlayer\thandle\n"
              "3DFACE 2A\t#FC0000\t1\t-\tBrick\tA-WALL\t2A\n"
              "CIRCLE B1\t#0000FC\t5\t-\tWater\tA-WALL\tB1\n");
}

TEST_F(DrawingCommand, DraftAndCheckReadTheDrawing) {
    const ProcessResult draft = Run({"draft", "house.dxf", "--output", "drafted.aci"});
    ASSERT_EQ(draft.status, 0) << draft.err;
    EXPECT_EQ(ReadBytes(work.Path() / "drafted.aci"), "\t1\n\t5\n");

    // Without a library file the drawing's library is the table's: nothing is missing.
    const ProcessResult check = Run({"check", "house.aci", "--scene", "house.dxf"});
    EXPECT_EQ(check.status, 0) << check.out << check.err;
}

TEST_F(DrawingCommand, ConvertWritesADrawingAsGltfWithItsWireColours) {
    const ProcessResult outcome = Run({"convert", "house.dxf", "house.glb"});
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(Validate("house.glb"), "");
    EXPECT_EQ(MaterialNames(ReadGlb("house.glb").json),
              (std::set<std::string>{"wire #FC0000", "wire #0000FC"}));
}

TEST_F(DrawingCommand, ConvertKeepsEveryNameAndMaterialOfAScene) {
    const std::string example = std::string(CHROMABIND_EXAMPLES) + "/office.json";
    const std::string table = std::string(CHROMABIND_EXAMPLES) + "/office.aci";
    ASSERT_EQ(Run({"translate", example, table, "--yes", "--quiet", "-o", "office.json"}).status, 0);
    for (const char* out : {"office.glb", "office.gltf"}) {
        SCOPED_TRACE(out);
        // A node per scene node, so that each one's material can be looked up by its name.
        const ProcessResult outcome = Run({"convert", "office.json", out, "--merge", "none"});
        ASSERT_EQ(outcome.status, 0) << outcome.err;
        EXPECT_EQ(Validate(out), "");
    }
    const auto scene = nlohmann::json::parse(ReadBytes(work.Path() / "office.json"));
    const gltf_samples::ReadBack glb = ReadGlb("office.glb");
    const std::map<std::string, std::string> materials = NodeMaterials(glb.json);
    // Every node that renders geometry, with the material it was given.
    std::vector<const nlohmann::json*> pending = {&scene["root"]};
    std::size_t checked = 0;
    while (!pending.empty()) {
        const nlohmann::json& node = *pending.back();
        pending.pop_back();
        if (node.contains("children")) {
            for (const auto& child : node["children"]) pending.push_back(&child);
        }
        if (node.value("object", "") != "geometry" || !node.value("renderable", true)) continue;
        ++checked;
        const std::string name = node["name"];
        ASSERT_TRUE(materials.count(name)) << name;
        const auto material = node.value("material", nlohmann::json());
        EXPECT_EQ(materials.at(name), material.is_string() ? material.get<std::string>() : "") << name;
    }
    EXPECT_GT(checked, 20u);
}

TEST_F(DrawingCommand, FileNamesNoFormatKnowsAreUsageErrorsNamingTheExtension) {
    struct Case {
        std::vector<std::string> args;
        const char* says;
    };
    const Case cases[] = {
        {{"translate", "house.dxf", "house.aci", "--output", "house.obj"}, "\".obj\" files"},
        {{"translate", "house.dxf", "house.aci", "-o", "house.dxf"}, "\".dxf\" files"},
        {{"convert", "house.dxf", "house.STL"}, "\".STL\" files"},
        {{"convert", "house.dxf", "house"}, "without an extension"},
        {{"convert", "house.glb", "house.json"}, "cannot read glTF files"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.back());
        const ProcessResult outcome = Run(c.args);
        EXPECT_EQ(outcome.status, 2);
        EXPECT_NE(outcome.err.find(c.says), std::string::npos) << outcome.err;
        EXPECT_EQ(work.Entries(), (std::vector<std::string>{"house.aci", "house.dxf"}));
    }
}

TEST_F(DrawingCommand, APublicDrawingWithATableGivesAValidGlbWithTheTablesMaterials) {
    const fs::path drawing = "/usr/share/assimp/models/DXF/issue_2229.dxf";
    if (!fs::exists(drawing)) GTEST_SKIP() << "assimp-testmodels is not installed";
    work.Write("sample.aci", "Paint\t7\nMetal\t250\nUnused\t1\n");
    const ProcessResult outcome =
        Run({"translate", drawing.string(), "sample.aci", "--yes", "-o", "sample.glb"});
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_NE(outcome.err.find("1 viewport skipped"), std::string::npos) << outcome.err;
    EXPECT_EQ(Validate("sample.glb"), "");
    EXPECT_EQ(MaterialNames(ReadGlb("sample.glb").json),
              (std::set<std::string>{"Paint", "Metal"}));
}

TEST_F(DrawingCommand, ConvertWritesADrawingAsASceneFileWithItsMeshesAndOrigins) {
    ASSERT_EQ(Run({"convert", "house.dxf", "house.json"}).status, 0);
    const auto scene = nlohmann::json::parse(ReadBytes(work.Path() / "house.json"));
    const auto& wall = scene["root"]["children"][0]["children"][0];
    EXPECT_EQ(wall["drawing"]["aci"], 1);
    EXPECT_EQ(wall["drawing"]["layer"], "A-WALL");
    EXPECT_EQ(wall["drawing"]["handle"], "2A");
    EXPECT_EQ(wall["mesh"]["positions"].size(), 12u);
    // And back: the scene file converts to the same glTF as the drawing in every merge
    // mode, its inserts placing the block definitions it records.
    for (const char* merge : {"none", "layer", "material"}) {
        SCOPED_TRACE(merge);
        ASSERT_EQ(Run({"convert", "house.json", "again.glb", "--merge", merge}).status, 0);
        ASSERT_EQ(Run({"convert", "house.dxf", "direct.glb", "--merge", merge}).status, 0);
        EXPECT_EQ(ReadBytes(work.Path() / "again.glb"), ReadBytes(work.Path() / "direct.glb"));
    }
}

// glTF is in metres: the header's unit, or --units over it, scales the scene at its root;
// a drawing that names none is taken as metres, and says so.
TEST_F(DrawingCommand, TheDrawingsUnitScalesItsGltfToMetres) {
    struct UnitCase {
        std::optional<int> insunits;
        const char* units;  // --units; empty: none
        double metresPerUnit;
        bool noted;
    };
    const UnitCase cases[] = {
        {4, "", 0.001, false},          // millimetres
        {1, "", 0.0254, false},         // inches
        {21, "", 1200.0 / 3937, false}, // US survey feet
        {20, "", 3.0856775814913673e16, false},  // parsecs
        {std::nullopt, "", 1, true},
        {0, "", 1, true},               // unitless
        {99, "", 1, true},              // no unit the variable numbers
        {0, "ft", 0.3048, false},
        {4, "m", 1, false},             // a header that is wrong
        {6, "millimetres", 0.001, false},
    };
    for (const UnitCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.insunits.value_or(-1)) + " --units " + c.units);
        work.Write("house.dxf", WallDrawing(c.insunits));
        std::vector<std::string> args{"convert", "house.dxf", "house.glb"};
        if (*c.units != '\0') args.insert(args.end(), {"--units", c.units});
        const ProcessResult outcome = Run(args);
        ASSERT_EQ(outcome.status, 0) << outcome.err;
        EXPECT_EQ(outcome.err, c.noted ? kUnitlessNote : "");
        // The wall, 4000 long and 2800 high, in metres where the file has its points (as
        // 32-bit floats: to a few parts in ten million).
        EXPECT_NEAR(WallExtent(ReadGlb("house.glb"), 0), 4000 * c.metresPerUnit, 4000 * 1e-6 * c.metresPerUnit);
        EXPECT_NEAR(WallExtent(ReadGlb("house.glb"), 1), 2800 * c.metresPerUnit, 2800 * 1e-6 * c.metresPerUnit);
    }
    EXPECT_EQ(Validate("house.glb"), "");
}

// A scene file keeps the drawing's coordinates and names their unit; glTF written from
// it later is scaled as from the drawing, and --units overrides a scene file's unit too.
TEST_F(DrawingCommand, AScenesUnitTravelsThroughItsSceneFile) {
    work.Write("house.dxf", WallDrawing(4));
    ASSERT_EQ(Run({"convert", "house.dxf", "house.json"}).status, 0);
    const nlohmann::json scene = nlohmann::json::parse(ReadBytes(work.Path() / "house.json"));
    EXPECT_EQ(scene["drawing"], nlohmann::json::parse(R"({"units": "mm"})"));
    EXPECT_EQ(scene["root"]["children"][0]["children"][0]["mesh"]["positions"][3], 4000);
    ASSERT_EQ(Run({"convert", "house.json", "house.glb"}).status, 0);
    EXPECT_NEAR(WallExtent(ReadGlb("house.glb"), 0), 4.0, 1e-6);
    ASSERT_EQ(Run({"convert", "house.json", "again.json", "--units", "in"}).status, 0);
    EXPECT_EQ(nlohmann::json::parse(ReadBytes(work.Path() / "again.json"))["drawing"]["units"], "in");
    // A plain file, which is written back as its own bytes when nothing else changed.
    work.Write("plain.json", R"({"materials": [], "root": {"children": [{"name": "Wall"}]}})");
    ASSERT_EQ(Run({"convert", "plain.json", "feet.json", "--units", "ft"}).status, 0);
    EXPECT_EQ(nlohmann::json::parse(ReadBytes(work.Path() / "feet.json"))["drawing"]["units"], "ft");

    const ProcessResult wrong = Run({"convert", "house.dxf", "house.glb", "--units", "furlong"});
    EXPECT_EQ(wrong.status, 2);
    EXPECT_NE(wrong.err.find("unknown unit \"furlong\": use one of mm, cm, m, km, in, ft"), std::string::npos) << wrong.err;
}

}  // namespace
