// A scene described node by node runs as the same scene in the stand-in host does.
#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "aci/AciFilter.h"
#include "pymodule/TranslationRun.h"
#include "scene/MemoryHost.h"
#include "scene/Scene.h"
#include "tests/support/ScriptedWindowSystem.h"
#include "tests/support/TempFolder.h"
#include "translate/Chromabind.h"

namespace {

using scene::Rgb;

// One node of the test scene, described plainly enough for both runners to build it. parent is the
// index of an earlier row, or -1 for a child of the root, so a row has to stand after its parent:
// Lake with parent 3 hangs under Pane, which with parent 2 hangs under Group.
struct SceneRow {
    const char* name;
    long parent;
    bool geometry;
    bool renders;
    PackedColor wire;
    // 0 means that wire gives the colour. With another number RunStandIn ignores wire and takes
    // the colour from the palette entry.
    int aci;
    const char* material;
};

// The order counts: PositionOf and the assignment callback in RunFed use positions in this list,
// and the refusal test expects its size of 4 in a message.
const std::vector<std::string> kLibrary = {"Brick", "Glass", "Timber", "Concrete"};

// Every way a node can go in a run: palette colours of either palette, a colour of none,
// black, known ACI numbers (one whose material is missing), a material already there,
// a hidden node and a group without geometry whose children count.
const std::vector<SceneRow> kScene = {
    {"Wall", -1, true, true, Rgb(252, 0, 0), 0, nullptr},
    {"Door", -1, true, true, Rgb(252, 0, 0), 0, "Timber"},
    {"Group", -1, false, true, 0, 0, nullptr},
    {"Pane", 2, true, true, Rgb(0, 252, 252), 0, nullptr},
    {"Fence", 2, true, true, Rgb(250, 0, 0), 0, "Concrete"},
    {"Hidden", 2, true, false, Rgb(252, 0, 0), 0, nullptr},
    {"Odd", -1, true, true, Rgb(200, 100, 50), 0, nullptr},
    {"Black", -1, true, true, Rgb(0, 0, 0), 0, nullptr},
    {"Drawn", -1, true, true, Rgb(1, 2, 3), 4, nullptr},
    {"Lake", 3, true, true, 0, 5, "Brick"},
};

// A repeated and an invalid number, a line without TAB and a name the library lacks.
const char kTable[] = "Brick\t1\nGlass\t4\nTimber\t1\nMissing\t5\n\nSteel\t300\nConcrete\t250\n";

// Turns a name into the position a fed node uses for its material, with -1 for no name and for a
// name the library lacks. "Timber" gives 2.
long PositionOf(const char* material) {
    if (!material) return -1;
    for (std::size_t i = 0; i < kLibrary.size(); ++i)
        if (kLibrary[i] == material) return static_cast<long>(i);
    return -1;
}

// What a run leaves behind, in a form that both runners can fill and EXPECT_EQ can compare.
// materials is keyed by node name, with "-" for no material, so the names in kScene must differ
// from one another. boxes holds the message texts in the order they were shown.
struct Ending {
    bool reachedEnd = false;
    std::map<std::string, std::string> materials;
    std::vector<std::string> boxes;
};

// Builds the rows as real scene nodes, runs Chromabind on them through a memory host and reads the
// result off the nodes. It is the yardstick for RunFed, so whatever it scripts must match what the
// callbacks there answer.
Ending RunStandIn(const std::string& table, const TranslationOptions& options) {
    scene::Scene scene;
    for (const std::string& name : kLibrary) scene.AddMaterial(name);
    std::vector<scene::Node*> nodes;
    for (const SceneRow& row : kScene) {
        // Works only because nodes already holds every earlier row; a parent index at or past the
        // current row would read beyond its end.
        scene::Node& parent = row.parent < 0 ? scene.Root() : *nodes[static_cast<std::size_t>(row.parent)];
        scene::Node& node = scene.AddNode(parent, row.name);
        if (row.geometry) node.WithGeometry(); else node.WithObject(HELPER_CLASS_ID);
        const AciFilter::PaletteEntry& entry = AciFilter::Entry(row.aci);
        // A scene node has no field for a known number, so the number becomes the colour of its
        // entry, in the palette that the filter option selects. Drawn has the wire 1 2 3 but
        // number 4, and so wears the colour of entry 4.
        node.WithRenderable(row.renders)
            .WithWire(row.aci == 0 ? row.wire
                                    : static_cast<PackedColor>(options.filter ? entry.filteredPacked
                                                                              : entry.packed))
            .WithMaterial(row.material ? scene.Library().Find(row.material) : nullptr);
        nodes.push_back(&node);
    }
    scene::MemoryHost host(scene);
    ScriptedWindowSystem windows;
    // Yes to the questions, just as the ask callback in RunFed returns true. Different answers
    // could send the two runs down different paths.
    windows.Answer(ui::kIdYes, 8);
    windows.dialogAnswers.push_back(table);
    Chromabind core(windows);
    core.ip = &host;
    core.options = options;
    Ending ending;
    ending.reachedEnd = core.Translate(nullptr);
    for (scene::Node* node : nodes)
        ending.materials[std::string(node->Name())] = node->AssignedMtl() ? node->AssignedMtl()->GetName() : "-";
    ending.boxes = windows.Texts();
    return ending;
}

// Runs the same rows through TranslateFedScene, which gets plain values and callbacks in place of
// a scene and a window system.
Ending RunFed(const std::string& table, const TranslationOptions& options) {
    pymodule::FedRun run;
    run.library = kLibrary;
    run.options = options;
    Ending ending;
    for (const SceneRow& row : kScene) {
        run.nodes.push_back({row.name, row.parent, row.geometry, row.renders, row.wire, row.aci,
                             PositionOf(row.material)});
        // Assignments arrive through a callback, so each node starts with the material of its row.
        // A node that no call names then keeps the right entry.
        ending.materials[row.name] = row.material ? row.material : "-";
    }
    pymodule::HostCallbacks callbacks;
    callbacks.chooseTable = [&](const std::string&) { return table; };
    callbacks.ask = [&](const std::string& text) {
        // Questions go into the same list as errors and notes, since the order among all of them
        // is compared with windows.Texts().
        ending.boxes.push_back(text);
        return true;
    };
    callbacks.showError = callbacks.showInfo = [&](const std::string& text) {
        ending.boxes.push_back(text);
    };
    const pymodule::RunOutcome outcome = pymodule::TranslateFedScene(
        run, callbacks, [&](std::size_t node, std::size_t material) {
            // Both arguments are positions, in kScene and kLibrary. at() turns a wrong one into an
            // exception instead of a read out of bounds.
            ending.materials[kScene.at(node).name] = kLibrary.at(material);
        });
    ending.reachedEnd = outcome.reachedEnd;
    return ending;
}

TEST(FedScene, RunsAsTheSameSceneInTheStandInHostUnderEveryOption) {
    support::TempFolder folder;
    const std::string table = folder.Write("t.aci", kTable);
    // Each of the four bits switches one option, so 0 to 15 covers all combinations. For example
    // 5, binary 0101, turns on updateAll and filter and leaves strict and verbose off.
    for (int bits = 0; bits < 16; ++bits) {
        TranslationOptions options;
        options.updateAll = bits & 1;
        options.strict = (bits >> 1) & 1;
        options.filter = (bits >> 2) & 1;
        options.verbose = (bits >> 3) & 1;
        SCOPED_TRACE("update all " + std::to_string(options.updateAll) + ", strict " +
                     std::to_string(options.strict) + ", filter " + std::to_string(options.filter) +
                     ", verbose " + std::to_string(options.verbose));
        const Ending standIn = RunStandIn(table, options);
        const Ending fed = RunFed(table, options);
        // Checked by itself as well, because two runs that both stopped early could otherwise
        // agree and pass.
        EXPECT_TRUE(fed.reachedEnd);
        EXPECT_EQ(fed.reachedEnd, standIn.reachedEnd);
        EXPECT_EQ(fed.materials, standIn.materials);
        EXPECT_EQ(fed.boxes, standIn.boxes);
    }
}

// The table gives number 1 to Brick and later to Timber, and Wall gets Brick, so the first line of
// a number holds. Door has the same colour but keeps the Timber it came with.
TEST(FedScene, KnownNumbersTakeTheirPaletteColourAndTheDefaultsTheirMaterials) {
    support::TempFolder folder;
    TranslationOptions options;
    const Ending ending = RunFed(folder.Write("t.aci", kTable), options);
    // Strict on the filtered palette: 250 0 0 is no colour of it, 200 100 50 and black
    // none of either; Drawn is ACI 4 whatever its wire says, Lake's ACI 5 names no
    // material of the library.
    const std::map<std::string, std::string> expected = {
        {"Wall", "Brick"}, {"Door", "Timber"}, {"Group", "-"},  {"Pane", "Glass"},
        {"Fence", "Concrete"}, {"Hidden", "-"}, {"Odd", "-"},   {"Black", "-"},
        {"Drawn", "Glass"},  {"Lake", "Brick"}};
    EXPECT_EQ(ending.materials, expected);
}

TEST(FedScene, RefusesDescriptionsThatNameNoNodeMaterialOrNumber) {
    struct Case {
        pymodule::FedNode node;
        const char* message;
    };
    // Each bad node is fed as node 1. Parent 1 is therefore the node itself, and material 4 is one
    // past the last position, 3.
    const std::vector<Case> cases = {
        {{"Self", 1, true, true, 0, 0, -1}, "node 1 (\"Self\"): parent 1 is not an earlier node"},
        {{"Lost", -2, true, true, 0, 0, -1}, "node 1 (\"Lost\"): parent -2 is not an earlier node"},
        {{"Tiled", -1, true, true, 0, 0, 4}, "node 1 (\"Tiled\"): material 4 is not one of the 4 of the library"},
        {{"Far", -1, true, true, 0, 256, -1}, "node 1 (\"Far\"): ACI number 256 is outside 0 to 255"},
        {{"Below", -1, true, true, 0, -1, -1}, "node 1 (\"Below\"): ACI number -1 is outside 0 to 255"},
    };
    for (const Case& c : cases) {
        pymodule::FedRun run;
        run.library = kLibrary;
        // The valid first node shows that the message counts nodes from 0 and names the bad one,
        // not simply the first.
        run.nodes = {{"First", -1, true, true, 0, 0, -1}, c.node};
        try {
            // The callbacks are left empty, so the refusal has to come before any of them is
            // needed.
            pymodule::TranslateFedScene(run, {}, {});
            ADD_FAILURE() << "accepted " << c.node.name;
        } catch (const std::invalid_argument& error) {
            EXPECT_STREQ(error.what(), c.message);
        }
    }
}

}  // namespace
