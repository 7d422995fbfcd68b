// Material library files: names or objects with their looks, and every way one is wrong.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "scenefiles/LibraryFile.h"
#include "tests/support/TempFolder.h"

namespace {

using scenefiles::ReadLibraryText;

// A list entry is either a bare name or an object. ReadLibraryText parses the text it is given;
// the second argument is the name that its errors start with.
TEST(LibraryFile, ReadsNamesAndObjectsWithTheirLooksInOrder) {
    const auto read = ReadLibraryText(
        R"(["Brick", {"name": "Glass", "color": "#88ccEE", "metallic": 0, "roughness": 0.25},
            {"name": "Steel", "metallic": 1}])",
        "lib.json");
    ASSERT_TRUE(read) << read.error.Text();
    // Stops the test on a wrong count, because the lines below index up to 2.
    ASSERT_EQ(read.materials.size(), 3u);
    EXPECT_EQ(read.materials[0].name, "Brick");
    EXPECT_FALSE(read.materials[0].look.color || read.materials[0].look.metallic);
    // Hex digits of either case are read alike: #88ccEE gives 0x88, 0xCC and 0xEE.
    EXPECT_EQ(read.materials[1].look.color, PackColor(0x88, 0xCC, 0xEE));
    EXPECT_EQ(read.materials[1].look.metallic, 0.0);
    EXPECT_EQ(read.materials[1].look.roughness, 0.25);
    EXPECT_EQ(read.materials[2].name, "Steel");
    EXPECT_FALSE(read.materials[2].look.color);
}

TEST(LibraryFile, SaysWhereAndWhatIsWrong) {
    // Each text is paired with its whole message: the file name, the place in the document if
    // there is one, then what was expected there. Places count from 0, so [1] is the second entry.
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {R"({"name": "Brick"})", "lib.json: expected a list of materials"},
        {R"(["Brick", 7])", "lib.json: [1]: expected a material name or an object with a name"},
        {R"([""])", "lib.json: [0]: expected a material name or an object with a name"},
        {R"([{"color": "#FF0000"}])", "lib.json: [0]: a material needs a name"},
        {R"([{"name": "Brick", "color": "red"}])", "lib.json: [0].color: expected a colour \"#RRGGBB\""},
        {R"([{"name": "Brick", "color": "#FF00"}])", "lib.json: [0].color: expected a colour \"#RRGGBB\""},
        {R"([{"name": "Brick", "roughness": 1.5}])", "lib.json: [0].roughness: expected a number from 0 to 1"},
        {R"([{"name": "Brick", "metallic": "no"}])", "lib.json: [0].metallic: expected a number from 0 to 1"},
        {R"([{"name": "Brick", "colour": "#FF0000"}])",
         "lib.json: [0].colour: unknown key (name, color, metallic, roughness, opacity, texture, size, "
         "emissive, doubleSided)"},
        {R"(["Brick", {"name": "Brick"}])", "lib.json: [1]: the material \"Brick\" is named twice"},
        {R"([{"name": "Brick", "metallic": 1e400}])", "lib.json: the number 1e400 is too large"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto read = ReadLibraryText(c.text, "lib.json");
        EXPECT_FALSE(read);
        EXPECT_EQ(read.error.Text(), c.error);
        // A failed read hands over no part of the list: in ["Brick", 7] the first entry is good,
        // yet nothing is returned.
        EXPECT_TRUE(read.materials.empty());
    }
    const auto syntax = ReadLibraryText("[\"Brick\",\n", "lib.json");
    EXPECT_EQ(syntax.error.kind, files::FileErrorKind::Syntax);
    EXPECT_NE(syntax.error.Text().find("line 2"), std::string::npos) << syntax.error.Text();
}

// What is no library file is told as what it is, not as JSON that went wrong at its start.
TEST(LibraryFile, AFileThatCannotBeReadSaysWhy) {
    const support::TempFolder folder;
    // A directory with a library file's name, so that the extension alone cannot make it pass.
    std::filesystem::create_directory(folder / "folder.json");
    // The expected errors start with the temporary folder's path, known only at run time, so they
    // are built as strings.
    const struct {
        std::string path;
        std::string error;
    } cases[] = {
        {folder / "folder.json", folder / "folder.json" + ": cannot open: Is a directory"},
        {folder / "gone.json", folder / "gone.json" + ": cannot open: No such file or directory"},
    };
    for (const auto& c : cases) EXPECT_EQ(scenefiles::ReadLibraryFile(c.path).error.Text(), c.error);
    // Endless: read as it is parsed, so the first byte ends it.
    EXPECT_EQ(scenefiles::ReadLibraryFile("/dev/zero").error.kind, files::FileErrorKind::Syntax);
}

TEST(LibraryFile, AppliedToASceneGivesLooksToItsMaterialsAndAddsTheOthers) {
    scene::Scene scene;
    scene::MaterialLook kept;
    // The library file below gives Brick a colour but no roughness, so this value shows whether a
    // look is merged or replaced.
    kept.roughness = 0.5;
    scene.AddMaterial("Brick").SetLook(kept);
    // The address is taken before the library is applied, to compare with the one afterwards.
    Mtl* const brick = &scene.Library().At(0);

    const auto read = ReadLibraryText(R"([{"name": "Brick", "color": "#102030"}, "Glass"])", "lib.json");
    ASSERT_TRUE(read);
    scenefiles::ApplyLibrary(scene, read.materials);
    // Brick is matched by its name and not added again, so one material and two entries make 2,
    // not 3.
    ASSERT_EQ(scene.Library().Size(), 2u);
    EXPECT_EQ(&scene.Library().At(0), brick) << "nodes keep pointing at the scene's material";
    EXPECT_EQ(scene.Library().At(0).Look().color, PackColor(0x10, 0x20, 0x30));
    // Not named in the file, so the earlier 0.5 stays beside the new colour.
    EXPECT_EQ(scene.Library().At(0).Look().roughness, 0.5);
    EXPECT_EQ(scene.Library().At(1).Name(), "Glass");
}

}  // namespace
