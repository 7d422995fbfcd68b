// The example drawing as a user takes it further: --layers on translate, check and draft
// (precedence over the ACI table, the run's update-all rule, the summary's counts, the
// texts a user reads), and its library of looks into glTF files the validator passes.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "WorkFolder.h"
#include "tests/gltf/ReadBack.h"

namespace fs = std::filesystem;

namespace {

// Copies the example drawing and its tables into a work folder for each test, runs chromabind
// there with layer tables or a library of looks, and compares exit status, output texts and
// written files. Several tests chain runs: one writes done.json from the drawing, and later ones
// translate or draft that scene, so the order of runs within a test matters. The expected counts
// rest on the example's own nodes and layers, so a change to the example files means working the
// numbers here out again. Many texts are compared whole, which makes wording, line order and line
// breaks part of what is tested.
const std::string kExamples = CHROMABIND_EXAMPLES;

// The example drawing and its tables; no8.aci leaves Concrete's number 8 out.
struct Office : WorkFolder {
    Office() {
        for (const char* name : {"office.dxf", "office.aci", "office-layers.txt", "office-materials.json",
                                 "office-looks.json"})
            fs::copy_file(kExamples + "/" + name, *this / name);
        // No recursive option is given, so this copies the files directly in textures and not what
        // lies in folders below it.
        fs::copy(kExamples + "/textures", *this / "textures");
        Write("no8.aci", "Brick\t1\nGlass\t4\nRoof Tiles\t30\nSteel\t250\nTimber\t40\nGrass\t3\nWater\t5\nPlaster\t7\n");
        // The second layer is in lower case on purpose: the drawing's layer is A-GLAZ, and a test
        // expects this line to match it.
        Write("slab.txt", "Concrete\tS-SLAB\nGlass\ta-glaz\n");
    }
};

// Finds the report row whose last column is the handle and returns its "after" column, or "?" when
// no row has it. A node without a material gives what the report prints there, so "?" always means
// the row was not found.
std::string MaterialOf(const std::string& report, const std::string& handle) {
    for (const std::string& line : support::LinesOf(report)) {
        // node, wire, aci, before, after, layer, handle
        std::size_t fields[6];
        std::size_t at = 0;
        // Each entry is the start of the column after the next TAB, so fields[0] is wire and
        // fields[5] is handle. For "n\tw\t8\t-\tOak\tL\t2A" they are 2, 4, 6, 8, 12 and 14. When
        // no TAB is left, npos + 1 wraps to 0, which keeps the substr below in range on short
        // lines.
        for (std::size_t& field : fields) at = field = line.find('\t', at) + 1;
        // The length leaves out the TAB before the layer: in the row above, 12 - 8 - 1 = 3
        // characters from 8 are "Oak".
        if (line.substr(fields[5]) == handle) return line.substr(fields[3], fields[4] - fields[3] - 1);
    }
    return "?";
}

TEST(LayerCommand, ALayerLineGoesBeforeTheAciTableAndTheSummaryCountsWhatNeitherSet) {
    Office office;
    const auto alone = office.Run({"translate", "office.dxf", "no8.aci", "--yes"});
    EXPECT_EQ(alone.err, "office.dxf: 2 texts skipped\nChromabind info: material of 5 node(s) could't be set!\n");

    // The slab's four nodes of ACI 8 take Concrete by layer; two column shafts of the
    // same number on layer S-COLS stay unset.
    const auto layered = office.Run({"translate", "office.dxf", "no8.aci", "--layers", "slab.txt", "--yes",
                                     "--report", "--output", "done.json"});
    EXPECT_EQ(layered.status, 0);
    // The unset nodes fall from 5 to 1 because the slab's four gain a material. The count of 8 is
    // higher since it also takes in the four glazing nodes, whose number 4 is Glass in the ACI
    // table too.
    EXPECT_EQ(layered.err,
              "office.dxf: 2 texts skipped\n"
              "Chromabind info: material of 1 node(s) could't be set!\n"
              "chromabind: slab.txt: 8 nodes took the material of their layer\n");
    EXPECT_EQ(MaterialOf(layered.out, "23"), "Concrete");  // S-SLAB, ACI 8
    EXPECT_EQ(MaterialOf(layered.out, "46"), "Glass");     // A-GLAZ, ACI 4, by a line in lower case
    EXPECT_EQ(MaterialOf(layered.out, "2A"), "Brick");     // A-WALL: no line, ACI 1

    // The translated scene keeps its layers: without --update-all the layer table leaves
    // the nodes that have materials now alone, with it they take their lines' again.
    const auto again = office.Run({"translate", "done.json", "no8.aci", "--layers", "slab.txt", "--yes"});
    // The line about skipped texts is gone because the input is now the scene done.json, not the
    // drawing.
    EXPECT_EQ(again.err,
              "Chromabind info: material of 1 node(s) could't be set!\n"
              "chromabind: slab.txt: 0 nodes took the material of their layer\n");
    const auto all = office.Run({"translate", "done.json", "no8.aci", "--layers", "slab.txt", "--yes", "--update-all"});
    EXPECT_EQ(all.err,
              "Chromabind info: material of 1 node(s) could't be set!\n"
              "chromabind: slab.txt: 8 nodes took the material of their layer\n");

    // With --quiet even the drawing reader's line about skipped texts is left out, along with the
    // two summary lines.
    const auto quiet = office.Run({"translate", "office.dxf", "no8.aci", "--layers", "slab.txt", "--quiet"});
    EXPECT_EQ(quiet.status, 0);
    EXPECT_EQ(quiet.err, "");
}

TEST(LayerCommand, AsksAboutReadingErrorsAndMissingNamesBeforeTheRun) {
    Office office;
    // Two different slips: the blank second line is the reading error, and "concrete" is a name
    // the library lacks. Material names are compared with their case, unlike the layer names.
    office.Write("slips.txt", "Concrete\tS-SLAB\n\nconcrete\tS-COLS\n");
    const auto no = office.Run({"translate", "office.dxf", "office.aci", "--layers", "slips.txt",
                                "--materials", "office-materials.json", "--output", "out.glb"},
                               "n\n");
    EXPECT_EQ(no.status, 1);
    // The No answers the first question, so the one about the missing name is never asked and does
    // not appear here.
    EXPECT_EQ(no.err,
              "office.dxf: 2 texts skipped\n"
              "chromabind: slips.txt: \"chromabind check --layers slips.txt\" tells which lines cannot be read\n"
              "Chromabind question: 1 Error(s) reading the layer table!\nCheck the table data!\nContinue? [y/N] "
              "chromabind: stopped by the answer No; nothing was written\n");
    // Has to be looked at before the next run, which names the same output file.
    EXPECT_FALSE(fs::exists(office / "out.glb"));

    const auto yes = office.Run({"translate", "office.dxf", "office.aci", "--layers", "slips.txt",
                                 "--materials", "office-materials.json", "--yes", "--output", "out.glb"});
    EXPECT_EQ(yes.status, 0);
    // --yes still prints both questions, each with its "y". The four S-SLAB nodes take Concrete;
    // the four on S-COLS keep what the ACI table gave them, as a missing name does not clear a
    // material.
    EXPECT_EQ(yes.err,
              "office.dxf: 2 texts skipped\n"
              "chromabind: slips.txt: \"chromabind check --layers slips.txt\" tells which lines cannot be read\n"
              "Chromabind question: 1 Error(s) reading the layer table!\nCheck the table data!\nContinue? [y/N] y\n"
              "Chromabind question: 1 material(s) in your layer table are not defined in library!\nContinue? [y/N] y\n"
              "chromabind: material \"concrete\" of layer \"S-COLS\" is not in the material library of office.dxf; "
              "did you mean \"Concrete\"?; \"chromabind check --layers slips.txt --scene office.dxf --materials "
              "office-materials.json\" tells more\n"
              "chromabind: slips.txt: 4 nodes took the material of their layer; 4 nodes kept their materials, as "
              "the library lacks their line's material\n");

    const auto unreadable = office.Run({"translate", "office.dxf", "office.aci", "--layers", "none.txt"});
    // A table that cannot be opened is status 2 with no question, unlike the refused run's 1. The
    // skipped texts are not mentioned, so the run ends before reporting on the drawing.
    EXPECT_EQ(unreadable.status, 2);
    EXPECT_EQ(unreadable.err, "chromabind: none.txt: cannot open the layer table: No such file or directory\n");
}

TEST(LayerCommand, DraftsALineForEachLayerOfTheExampleDrawing) {
    Office office;
    const auto drafted = office.Run({"draft", "office.dxf", "--layers", "-"});
    EXPECT_EQ(drafted.status, 0);
    // The bare drawing has no materials to propose, so each line starts with its TAB and an empty
    // name. The remarks go to standard error, which keeps standard output usable as a table.
    EXPECT_EQ(drafted.out,
              "\tA-DOOR\n\tA-GLAZ\n\tA-PART\n\tA-ROOF\n\tA-WALL\n\tL-LAWN\n\tL-POND\n\tS-COLS\n\tS-SLAB\n");
    EXPECT_EQ(drafted.err,
              "office.dxf: 2 texts skipped\n"
              "office.dxf: 9 layers drafted; names to fill in for \"A-DOOR\", \"A-GLAZ\", \"A-PART\", "
              "\"A-ROOF\", \"A-WALL\", \"L-LAWN\", \"L-POND\", \"S-COLS\", \"S-SLAB\"\n");

    // A finished scene proposes what each layer's nodes carry; --output adds the ACI table.
    ASSERT_EQ(office.Run({"translate", "office.dxf", "office.aci", "--layers", "office-layers.txt",
                          "--quiet", "--output", "done.json"}).status, 0);
    const auto finished = office.Run({"draft", "done.json", "--layers", "next.txt", "--output", "next.aci"});
    EXPECT_EQ(finished.status, 0) << finished.err;
    // Concrete comes twice because the draft has a line per layer, not per material.
    EXPECT_EQ(support::ReadBytes(office / "next.txt"),
              "Timber\tA-DOOR\nGlass\tA-GLAZ\nPlaster\tA-PART\nRoof Tiles\tA-ROOF\nBrick\tA-WALL\n"
              "Grass\tL-LAWN\nWater\tL-POND\nConcrete\tS-COLS\nConcrete\tS-SLAB\n");
    EXPECT_TRUE(fs::exists(office / "next.aci"));

    // The layer table may not replace the scene it is drafted from.
    const auto scene = office.Run({"draft", "done.json", "--layers", "done.json"});
    EXPECT_EQ(scene.status, 2);
    const auto same = office.Run({"draft", "office.dxf", "--layers", "t.txt", "--output", "t.txt"});
    EXPECT_EQ(same.status, 2);
    EXPECT_EQ(same.err, "chromabind draft: --layers and --output name the same file; the two tables need a file each\n");
}

TEST(LayerCommand, ChecksALayerTableByLineAgainstTheExampleDrawing) {
    Office office;
    // The drawing has nine layers and five have no line, so the three lines cover four layers
    // between them: at least one line matches more than one. Notes count neither as errors nor as
    // warnings, and the status stays 0.
    const auto clean = office.Run({"check", "office.aci", "--layers", "office-layers.txt", "--scene", "office.dxf"});
    EXPECT_EQ(clean.status, 0);
    EXPECT_EQ(clean.out,
              "office.aci: 9 ACI numbers defined, 0 errors, 0 warnings\n"
              "office.dxf: note: 5 layers have no line, so their nodes take the ACI table's materials: "
              "\"A-DOOR\", \"A-PART\", \"A-ROOF\", \"A-WALL\", \"L-POND\"\n"
              "office-layers.txt: 3 layer lines, 0 errors, 0 warnings\n");

    office.Write("slips.txt",
                 "Glass\tA-GLAZ\nconcrete\tS-*\nSteel\tS-COLS\nGrass\tL-LAWN\nGrass\tL-LAWN*\n\tA-ROOF\n"
                 "Timber;A-DOOR\nWater\tL-PONDS\n");
    const auto slips = office.Run({"check", "--layers", "slips.txt", "--scene", "office.dxf", "--materials",
                                   "office-materials.json"});
    EXPECT_EQ(slips.status, 1);
    EXPECT_EQ(slips.out,
              "slips.txt:2: error: material \"concrete\" of layers \"S-*\" is not in the material library of "
              "office.dxf; did you mean \"Concrete\"?\n"
              "slips.txt:3: warning: layer pattern \"S-COLS\" is never used: every layer it matches, line 2 "
              "matches first\n"
              "slips.txt:2: note: layer pattern \"S-*\" of material \"concrete\" matches them first\n"
              "slips.txt:5: warning: layer pattern \"L-LAWN*\" is never used on office.dxf: earlier lines match "
              "its layer \"L-LAWN\" first\n"
              "slips.txt:6: error: the line for layer \"A-ROOF\" has an empty material name, which is not in the "
              "material library of office.dxf\n"
              "slips.txt:7: error: no TAB between the material name and the layer, but a semicolon: the line looks "
              "like CSV; save the table with TABs as separators (a reading error)\n"
              "slips.txt:8: warning: layer pattern \"L-PONDS\" matches no layer of the translatable nodes of "
              "office.dxf\n"
              "office.dxf: note: 4 layers have no line, so their nodes take the ACI table's materials: \"A-DOOR\", "
              "\"A-PART\", \"A-WALL\", \"L-POND\"\n"
              "slips.txt: 7 layer lines, 3 errors, 3 warnings\n");

    // The ACI table's findings leave out the nodes the layer table governs.
    office.Write("no8.aci", "Brick\t1\n");
    const auto undefined = office.Run({"check", "no8.aci", "--scene", "office.dxf"});
    const auto governed = office.Run({"check", "no8.aci", "--layers", "office-layers.txt", "--scene", "office.dxf"});
    // Shows that the text does appear without a layer table; otherwise its absence in the governed
    // run would prove nothing.
    EXPECT_NE(undefined.out.find("ACI 4 is not defined"), std::string::npos) << undefined.out;
    EXPECT_EQ(governed.out.find("ACI 4 is not defined"), std::string::npos) << governed.out;
    // Roof tiles stay a finding because A-ROOF has no line in office-layers.txt.
    EXPECT_NE(governed.out.find("ACI 30 is not defined"), std::string::npos) << governed.out;

    // check needs at least one of the two tables; with neither it is a usage error.
    const auto neither = office.Run({"check"});
    EXPECT_EQ(neither.status, 2);
}

// Gives an empty string when the validator exits with 0, and otherwise all it printed, so that a
// failed comparison shows the validator's own findings. env sets NODE_PATH for this one process
// and leaves the test's environment alone.
std::string Validate(const WorkFolder& folder, const std::string& file) {
    const support::ProcessResult checked = support::RunProcess(
        "/usr/bin/env", {"NODE_PATH=" CHROMABIND_VALIDATOR_MODULES, NODE_EXECUTABLE, GLTF_VALIDATE_SCRIPT, file},
        folder.Path());
    return checked.status == 0 ? std::string() : checked.out + checked.err;
}

TEST(LooksCommand, TheExampleWithItsLooksGivesValidFilesWithSeeThroughGlass) {
    Office office;
    for (const char* file : {"looks.glb", "looks.gltf"}) {
        const auto written = office.Run({"translate", "office.dxf", "office.aci", "--materials", "office-looks.json",
                                         "--layers", "office-layers.txt", "--quiet", "--output", file});
        ASSERT_EQ(written.status, 0) << written.err;
        EXPECT_EQ(Validate(office, file), "") << file;
    }
    const gltf_samples::ReadBack glb = gltf_samples::FromBinary(support::ReadBytes(office / "looks.glb"));
    for (const auto& material : glb.json["materials"]) {
        // glTF takes a missing alphaMode as OPAQUE, so a file may leave it out or write it; Glass
        // has to say BLEND.
        EXPECT_EQ(material.value("alphaMode", "OPAQUE"), material["name"] == "Glass" ? "BLEND" : "OPAQUE") << material;
    }
}

TEST(LooksCommand, ALibraryNamingABadImageStopsBeforeAnythingIsWritten) {
    Office office;
    office.Write("notes.png", "not an image\n");
    // Both entries are bad, but the message names just [0], the first.
    office.Write("bad.json", R"([{"name": "Brick", "texture": "textures/brik.png"}, {"name": "Glass", "texture": "notes.png"}])");
    const auto missing = office.Run({"convert", "office.dxf", "out.glb", "--materials", "bad.json"});
    EXPECT_EQ(missing.status, 2);
    EXPECT_EQ(missing.err, "chromabind: bad.json: [0].texture: textures/brik.png: cannot open: No such file or directory\n");
    // Glass moves to index 0 so that its image is the one reported. The name ends in .png, yet the
    // file is judged by its first bytes.
    office.Write("bad.json", R"([{"name": "Glass", "texture": "notes.png"}])");
    const auto text = office.Run({"convert", "office.dxf", "out.glb", "--materials", "bad.json"});
    EXPECT_EQ(text.err,
              "chromabind: bad.json: [0].texture: notes.png: not a PNG or JPEG image: its first bytes are the "
              "signature of neither\n");
    // Covers both runs, as they name the same output.
    EXPECT_FALSE(fs::exists(office / "out.glb"));
}

}  // namespace
