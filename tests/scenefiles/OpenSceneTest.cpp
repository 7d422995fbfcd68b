// The library a drawing opens with in the hosts: the library file, else the table beside
// it, else one the user picks, a table or a library file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scene/Scene.h"
#include "scenefiles/OpenScene.h"
#include "tests/support/TempFolder.h"

namespace {

using scenefiles::OpenRequest;

// Gives the names in library order, so a comparison checks the order as well as the content.
std::vector<std::string> Names(const scene::Scene& scene) {
    std::vector<std::string> names;
    for (std::size_t i = 0; i < scene.Library().Size(); ++i) names.push_back(scene.Library().At(i).Name());
    return names;
}

TEST(OpenScene, TheTableBesideADrawingIsTakenOnlyWhenNoLibraryIsGiven) {
    support::TempFolder folder;
    // Only office has a table, and no .dxf file is written at all: the choice rests on the
    // drawing's path and the table beside it.
    folder.Write("office.aci", "Brick\t1\n");
    folder.Write("office.json", "{}");
    struct Case {
        const char* scene;
        const char* materials;
        const char* table;
        // Whether office.aci is filled in as the table, and whether the request still lacks a
        // library after that. The plan.dxf case awaits one because it has neither library, table
        // nor a table beside it; office.json does not, though office.aci lies beside it.
        bool beside;
        bool awaits;
    };
    const Case cases[] = {
        {"office.dxf", "", "", true, false},
        {"plan.dxf", "", "", false, true},
        {"office.dxf", "lib.json", "", false, false},
        {"office.dxf", "", "other.aci", false, false},
        {"office.json", "", "", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.scene) + " " + c.materials + " " + c.table);
        const OpenRequest request =
            scenefiles::WithTableBeside({folder / c.scene, c.materials, c.table, true});
        // When nothing is taken from beside the drawing, the table path must stay as it was given,
        // empty or not.
        EXPECT_EQ(request.tablePath, c.beside ? folder / "office.aci" : std::string(c.table));
        EXPECT_EQ(scenefiles::LibraryAwaitsTable(request), c.awaits);
    }
}

TEST(OpenScene, AChosenTableOrLibraryFileGivesTheDrawingItsNames) {
    support::TempFolder folder;
    // Glass stands first but has number 4 and Brick has 1, so the library comes out as Brick,
    // Glass.
    const std::string table = folder.Write("office.aci", "Glass\t4\nBrick\t1\n");
    // The upper-case extension must still be taken as a library file, whose own order is kept:
    // Steel, then Glass.
    const std::string library =
        folder.Write("office.JSON", R"(["Steel", {"name": "Glass", "color": "#112233"}])");
    scene::Scene fromTable;
    EXPECT_EQ(scenefiles::TakeChosenLibrary(fromTable, table, true), "");
    EXPECT_EQ(Names(fromTable), (std::vector<std::string>{"Brick", "Glass"}));

    scene::Scene fromLibrary;
    EXPECT_EQ(scenefiles::TakeChosenLibrary(fromLibrary, library, true), "");
    EXPECT_EQ(Names(fromLibrary), (std::vector<std::string>{"Steel", "Glass"}));
    EXPECT_EQ(fromLibrary.Library().At(1).Look().color, PackColor(0x11, 0x22, 0x33));
}

TEST(OpenScene, AChosenFileThatGivesNoLibraryIsRefusedAndChangesNothing) {
    support::TempFolder folder;
    struct Case {
        const char* name;
        const char* bytes;  // none: the file is missing
        const char* error;  // after the file's path
    };
    const Case cases[] = {
        {"missing.aci", nullptr, ": cannot open: "},
        // The drawing itself, picked in place of its table.
        {"office.dxf", "0\nSECTION\n2\nENTITIES\n0\nEOF\n", ": no material names"},
        {"lib.json", R"(["Brick", 7])", ": [1]: expected a material name"},
        {"missing.json", nullptr, ": cannot open: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without bytes only the path is formed and no file is made.
        const std::string path = c.bytes ? folder.Write(c.name, c.bytes) : folder / c.name;
        scene::Scene scene;
        const std::string error = scenefiles::TakeChosenLibrary(scene, path, true);
        // Compares just the start of the message, so the reason that follows "cannot open: " is
        // left open.
        EXPECT_EQ(error.rfind(path + c.error, 0), 0u) << error;
        // The list in lib.json has a good Brick before the bad entry, so a size of 0 shows that no
        // part of a refused file is applied.
        EXPECT_EQ(scene.Library().Size(), 0u);
    }
}

}  // namespace
