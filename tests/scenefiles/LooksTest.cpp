// The looks of library materials beyond colour: opacity, a texture and its tile size, a
// lamp's light, the sides shown; in library files and in scene files alike, each error
// with its file and place, each image known by its first bytes.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "scenefiles/AnyScene.h"
#include "scenefiles/LibraryFile.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestImages.h"

namespace {

// The same material objects as a library file and as a scene file's materials.
std::string AsScene(const std::string& materials) {
    // The list goes in unchanged under the materials key, so an entry at [0] in a library file is
    // at materials[0] in the scene file. The root is left without children, as only the materials
    // matter here.
    return R"({"materials": )" + materials + R"(, "root": {"name": "", "children": []}})";
}

// The images these tests point at. Two have names at odds with their bytes: png-named.jpg holds a
// PNG, and notes.png holds plain text. The base class is built first, so Write already has its
// folder in the constructor body.
struct Folder : support::TempFolder {
    Folder() {
        Write("brick.png", support::kTinyPng);
        Write("photo.jpg", support::kJpegStart);
        Write("png-named.jpg", support::kTinyPng);
        Write("notes.png", "these are notes, not pixels\n");
    }
};

TEST(Looks, ReadFromALibraryFileAndAsceneFileAlike) {
    Folder folder;
    const std::string materials =
        R"([{"name": "Glass", "color": "#9FC7DA", "opacity": 0.3, "doubleSided": false},
            {"name": "Brick", "texture": "brick.png", "size": [0.5, 0.25]},
            {"name": "Lamp", "emissive": "#FFF0C0"},
            {"name": "Photo", "texture": "png-named.jpg"}])";
    folder.Write("lib.json", materials);
    // Written beside the library file, so that the relative texture names in both lead to the same
    // images and the textures can be compared as a whole.
    folder.Write("scene.json", AsScene(materials));
    const scenefiles::LibraryRead library = scenefiles::ReadLibraryFile(folder / "lib.json");
    ASSERT_TRUE(library) << library.error.Text();
    const scenefiles::AnySceneRead scene = scenefiles::ReadAnyScene(folder / "scene.json");
    ASSERT_TRUE(scene) << scene.error.Text();
    // Both readers keep the order of the list, so the same index means the same material on either
    // side.
    for (std::size_t i = 0; i < 4; ++i) {
        const scene::MaterialLook& fromLibrary = library.materials[i].look;
        const scene::MaterialLook& fromScene = scene.scene->Library().At(i).Look();
        EXPECT_EQ(fromLibrary.opacity, fromScene.opacity) << i;
        EXPECT_EQ(fromLibrary.texture, fromScene.texture) << i;
        EXPECT_EQ(fromLibrary.size, fromScene.size) << i;
        EXPECT_EQ(fromLibrary.emissive, fromScene.emissive) << i;
        EXPECT_EQ(fromLibrary.doubleSided, fromScene.doubleSided) << i;
    }
    const scene::MaterialLook& glass = library.materials[0].look;
    EXPECT_EQ(glass.opacity, 0.3);
    EXPECT_EQ(glass.doubleSided, false);
    const scene::MaterialLook& brick = library.materials[1].look;
    ASSERT_TRUE(brick.texture);
    // A texture keeps two things: the name as the file wrote it, and the path it resolves to.
    EXPECT_EQ(brick.texture->written, "brick.png");
    // Relative to the library file, wherever the command runs.
    EXPECT_EQ(brick.texture->file, folder / "brick.png");
    EXPECT_EQ(brick.size, (std::array<double, 2>{0.5, 0.25}));
    EXPECT_EQ(library.materials[2].look.emissive, PackColor(0xFF, 0xF0, 0xC0));
}

TEST(Looks, BadLooksAreToldWithTheFileAndThePlace) {
    Folder folder;
    // Each look is one key with its value, put into an otherwise good material; each error is what
    // follows the library file's path and colon.
    const struct {
        const char* look;
        std::string error;
    } cases[] = {
        {R"("opacity": 1.5)", "[0].opacity: expected a number from 0 to 1"},
        {R"("opacity": "half")", "[0].opacity: expected a number from 0 to 1"},
        {R"("alpha": 0.3)", "[0].alpha: unknown key (name, color, metallic, roughness, opacity, texture, size, "
                            "emissive, doubleSided)"},
        {R"("texture": "")", "[0].texture: expected the file name of a PNG or JPEG image"},
        {R"("texture": 7)", "[0].texture: expected the file name of a PNG or JPEG image"},
        {R"("texture": "missing.png")", "[0].texture: missing.png: cannot open: No such file or directory"},
        {R"("texture": "notes.png")",
         "[0].texture: notes.png: not a PNG or JPEG image: its first bytes are the signature of neither"},
        {R"("texture": ".")", "[0].texture: .: cannot read: Is a directory"},
        {R"("size": [1])", "[0].size: expected [width, height] in metres, each above 0"},
        {R"("size": [1, 0])", "[0].size: expected [width, height] in metres, each above 0"},
        {R"("size": [1, -2])", "[0].size: expected [width, height] in metres, each above 0"},
        {R"("size": [1, 2, 3])", "[0].size: expected [width, height] in metres, each above 0"},
        {R"("size": "1x1")", "[0].size: expected [width, height] in metres, each above 0"},
        {R"("emissive": "yellow")", "[0].emissive: expected a colour \"#RRGGBB\""},
        {R"("doubleSided": 1)", "[0].doubleSided: expected true or false"},
    };
    for (const auto& c : cases) {
        // For the first case this makes [{"name": "M", "opacity": 1.5}].
        const std::string materials = std::string(R"([{"name": "M", )") + c.look + "}]";
        folder.Write("lib.json", materials);
        // The slash binds before the plus, so the path ends in "lib.json: " and the case's error
        // is added after it, as in "lib.json: [0].opacity: expected a number from 0 to 1".
        EXPECT_EQ(scenefiles::ReadLibraryFile(folder / "lib.json").error.Text(), folder / "lib.json: " + c.error)
            << c.look;
        // A scene file tells it at the place in its own document.
        folder.Write("scene.json", AsScene(materials));
        const std::string sceneError = scenefiles::ReadAnyScene(folder / "scene.json").error.Text();
        // Searching backwards from position 0 can match only at the start, so this asks whether
        // the message begins with the scene file's path and materials[0]. The rest of the wording
        // is left open.
        EXPECT_EQ(sceneError.rfind(folder / "scene.json: materials[0]", 0), 0u) << c.look << ": " << sceneError;
    }
}

// Acceptance follows the content in both directions: PNG bytes pass under a .jpg name, while text
// fails under a .png name.
TEST(Looks, AnImageIsKnownByItsFirstBytesNotByItsName) {
    Folder folder;
    const struct {
        const char* file;
        bool accepted;
    } cases[] = {
        {"brick.png", true}, {"photo.jpg", true}, {"png-named.jpg", true}, {"notes.png", false},
    };
    for (const auto& c : cases) {
        folder.Write("lib.json", std::string(R"([{"name": "M", "texture": ")") + c.file + "\"}]");
        // The cast turns the read result into a plain bool that can be compared with the expected
        // one.
        EXPECT_EQ(static_cast<bool>(scenefiles::ReadLibraryFile(folder / "lib.json")), c.accepted) << c.file;
    }
}

TEST(Looks, AScenefileWritesItsLooksBackAsItReadThem) {
    Folder folder;
    // This text is later sought in the written file as one piece, so key order, spacing, the form
    // of the numbers and the bare "Plain" must all come back exactly.
    const std::string materials =
        R"([{"name": "Glass", "color": "#9FC7DA", "roughness": 0.05, "opacity": 0.3, "doubleSided": false}, )"
        R"({"name": "Brick", "texture": "brick.png", "size": [0.5, 0.25]}, )"
        R"({"name": "Lamp", "emissive": "#FFF0C0", "doubleSided": true}, "Plain"])";
    folder.Write("scene.json", AsScene(materials));
    const scenefiles::AnySceneRead read = scenefiles::ReadAnyScene(folder / "scene.json");
    ASSERT_TRUE(read) << read.error.Text();
    // An empty error text means the write succeeded. The record from the read is passed along with
    // the scene it belongs to.
    ASSERT_EQ(scenefiles::WriteAnyScene(*read.scene, folder / "again.json", read.record.get()).Text(), "");
    const std::string again = support::ReadBytes(folder / "again.json");
    EXPECT_NE(again.find(R"("materials": )" + materials), std::string::npos) << again;
}

TEST(Looks, ASceneWrittenElsewhereNamesItsTexturesFromThere) {
    Folder folder;
    folder.Write("lib.json", R"([{"name": "Brick", "texture": "brick.png"}])");
    // Two levels below the image, so the way back from the written scene is ../../brick.png.
    std::filesystem::create_directories(folder.Path() / "out" / "deep");
    const scenefiles::LibraryRead library = scenefiles::ReadLibraryFile(folder / "lib.json");
    ASSERT_TRUE(library) << library.error.Text();
    scene::Scene scene;
    scenefiles::ApplyLibrary(scene, library.materials);
    const std::string written = folder / "out/deep/scene.json";
    // No record is passed, since this scene was put together here and not read from a scene file.
    ASSERT_EQ(scenefiles::WriteAnyScene(scene, written).Text(), "");
    EXPECT_NE(support::ReadBytes(written).find(R"("texture": "../../brick.png")"), std::string::npos)
        << support::ReadBytes(written);
    // Reading the file again proves that the rewritten name really leads to the image, as a
    // texture that cannot be opened is an error.
    const scenefiles::AnySceneRead again = scenefiles::ReadAnyScene(written);
    ASSERT_TRUE(again) << again.error.Text();
    // Normalizing folds steps such as out/deep/../.. away, so that only the place the path leads
    // to is compared.
    EXPECT_EQ(std::filesystem::path(again.scene->Library().At(0).Look().texture->file).lexically_normal(),
              std::filesystem::path(folder / "brick.png"));
}

}  // namespace
