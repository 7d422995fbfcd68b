/*
 * Checks the scene file code from both ends: text or a file is read into a scene, looked at or
 * changed there, then written out and compared. A read yields a scene and a record of the form its
 * text had; writing with that record keeps unknown keys, key order and number spellings, while
 * writing without it gives the writer's own layout. Failures are compared by kind, place, system
 * error number and message. The file tests work in a temporary folder and list its entries after a
 * write, so a stray temporary file fails them too. The last tests use very deep and very wide
 * input to catch recursion and text that outgrows the node count.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "host/Hold.h"
#include "scene/MemoryHost.h"
#include "scenejson/SceneFile.h"
#include "tests/support/TempFolder.h"

#ifndef _WIN32
#include <csignal>
#include <sys/resource.h>
#endif

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

class TempFolder : public ::testing::Test {
protected:
    std::vector<std::string> Entries() const { return temp_.Entries(); }

    // The support:: prefix is needed: inside this class a plain TempFolder means the fixture
    // itself.
    support::TempFolder temp_;
    // Taken from temp_, so it has to stay declared after it: members are initialised in the order
    // of their declaration.
    const fs::path& folder = temp_.Path();
};

// The second argument is the name that errors begin with, which is why the expected messages below
// start with "scene.json".
scenejson::SceneReadResult Read(const std::string& text) { return scenejson::ReadSceneText(text, "scene.json"); }

// With a null record the writer uses its own form. A failed write marks the test as failed but
// does not stop it, so the caller still gets whatever text the result holds.
std::string Write(const scene::Scene& scene, const scenejson::SceneRecord* record = nullptr) {
    scenejson::SceneTextResult written = scenejson::WriteSceneText(scene, record);
    EXPECT_TRUE(written) << written.error;
    return written.text;
}

// A read scene written back in the form its file had.
std::string Write(const scenejson::SceneReadResult& read) { return Write(*read.scene, read.record.get()); }

// Wraps a node as the third child of the root, where the error places below point.
std::string WithThirdChild(const std::string& node) {
    // The two empty nodes put the given one at index 2, as places count from zero. The library
    // holds just "Brick", so a node can name a material that resolves, or "brick" to show that
    // letter case matters.
    return R"({"materials": ["Brick"], "root": {"children": [{}, {}, )" + node + "]}}";
}

// Unknown keys everywhere, keys in unusual order, every value form.
const char* const kRichScene = R"({
  "format": 2,
  "materials": ["Brick", "Glass", "Brick"],
  "units": {"length": "mm", "scale": 0.001, "tags": [1, -2, true, null, "x"]},
  "materialLibraryDir": "matlibs",
  "root": {
    "children": [
      { "wire": [252, 0, 0], "name": "Wall01", "layer": "A-WALL", "object": "geometry", "material": null },
      { "name": "Lamp", "object": 48, "wire": "#ff8000", "renderable": false, "children": [] },
      { "name": "Group", "children": [
        { "name": "Door", "object": "geometry", "wire": "#00FF00", "material": "Glass", "cad": {"handle": "2F", "handle": "30"} }
      ], "note": "after children" },
      {}
    ],
    "name": "",
    "rootExtra": []
  },
  "trailer": "end"
})";

// Each node of the sample stands for a different mix of given and absent keys. Wall01 has no
// "renderable" and still reads as 1, and the last node, "{}", shows the value that every absent
// key falls back to.
TEST(SceneFileRead, BuildsTheSceneTheFileDescribes) {
    scenejson::SceneReadResult read = Read(kRichScene);
    ASSERT_TRUE(read) << read.error;
    scene::Scene& scene = *read.scene;
    // Both "Brick" entries count: the library keeps duplicates instead of merging them, so indexes
    // match the file's array.
    EXPECT_EQ(scene.Library().Count(), 3);
    EXPECT_EQ(scene.MaterialLibraryDir(), "matlibs");
    ASSERT_EQ(scene.Root().NumberOfChildren(), 4);

    scene::Node& wall = scene.Root().Child(0);
    EXPECT_EQ(wall.Name(), "Wall01");
    EXPECT_EQ(wall.GetObjectRef()->SuperClassID(), GEOMOBJECT_CLASS_ID);
    EXPECT_EQ(wall.GetWireColor(), scene::Rgb(252, 0, 0));
    EXPECT_EQ(wall.GetMtl(), nullptr);
    EXPECT_EQ(wall.Renderable(), 1);

    scene::Node& lamp = scene.Root().Child(1);
    // The file gives this object as the number 48 rather than by name, and it must land on the
    // same superclass as "light".
    EXPECT_EQ(lamp.GetObjectRef()->SuperClassID(), LIGHT_CLASS_ID);
    // Lower-case hex digits are taken as well: ff, 80 and 00 give 255, 128 and 0.
    EXPECT_EQ(lamp.GetWireColor(), scene::Rgb(255, 128, 0));
    EXPECT_EQ(lamp.Renderable(), 0);

    scene::Node& door = scene.Root().Child(2).Child(0);
    EXPECT_EQ(door.GetMtl(), scene.Library()[1]);

    scene::Node& empty = scene.Root().Child(3);
    EXPECT_EQ(empty.GetObjectRef(), nullptr);
    EXPECT_EQ(empty.GetWireColor(), 0u);
    EXPECT_EQ(empty.Renderable(), 1);
}

TEST(SceneFileRead, ANodeMaterialIsTheFirstLibraryMaterialOfItsName) {
    // The root names its material before "materials" has been read, so the name can be resolved
    // only once the list is known. Of Glass, Brick, Brick the match must be index 1, not the later
    // duplicate at index 2.
    scenejson::SceneReadResult read =
        Read(R"({"root": {"material": "Brick"}, "materials": ["Glass", "Brick", "Brick"]})");
    ASSERT_TRUE(read) << read.error;
    EXPECT_EQ(read.scene->Root().GetMtl(), read.scene->Library()[1]);
}

TEST(SceneFileWrite, RoundTripKeepsEveryKeyAndItsOrder) {
    scenejson::SceneReadResult read = Read(kRichScene);
    ASSERT_TRUE(read) << read.error;
    const std::string written = Write(read);
    // Comparing parsed values leaves spacing out of it, but ordered_json compares objects as
    // sequences, so a key that moved fails here just like one that was lost.
    EXPECT_EQ(Json::parse(written), Json::parse(kRichScene)) << written;

    scenejson::SceneReadResult again = Read(written);
    ASSERT_TRUE(again) << again.error;
    // The written form must be a fixed point: reading it and writing it again changes no byte,
    // spacing included.
    EXPECT_EQ(Write(again), written);
}

// A record speaks of the nodes of its own read by their places: given with another scene,
// even one read from the same text, it is passed over.
TEST(SceneFileWrite, ARecordIsTakenOnlyForTheSceneOfItsRead) {
    scenejson::SceneReadResult read = Read(kRichScene);
    scenejson::SceneReadResult other = Read(kRichScene);
    ASSERT_TRUE(read && other);
    // Written without a record, so the unknown keys are gone. This is the text that a write with a
    // foreign record has to match.
    const std::string own = Write(*read.scene);
    EXPECT_NE(Write(read), own);
    // Both reads had the same text, so their records fit each other's nodes by place. Equality
    // with the plain form shows that the writer tells the scenes apart by identity, not by
    // content.
    EXPECT_EQ(Write(*read.scene, other.record.get()), own);
    // Nodes added after the read take the writer's own form; the others keep theirs.
    read.scene->AddGeometry(read.scene->Root(), "Added", 0x00FC00);
    const Json written = Json::parse(Write(read));
    EXPECT_EQ(written["units"], Json::parse(kRichScene)["units"]);
    // The new node is the last child of the root, so back() picks it. Comparing the dumped text
    // checks its key order along with its values.
    EXPECT_EQ(written["root"]["children"].back().dump(),
              R"({"name":"Added","object":"geometry","wire":"#00FC00","material":null,"renderable":true,"children":[]})");
}

TEST(SceneFileWrite, NumbersOfUnknownKeysKeepTheTextTheyWereReadWith) {
    // Spellings that a trip through a number type would change: integers wider than 64 bits
    // (18446744073709551616 is 2 to the 64th, one past the largest), exponents beyond a double in
    // both directions, a trailing zero, a negative zero, and numbers nested inside an array.
    const char* const numbers[] = {"123456789012345678901234567890", "1e400", "-1E+400", "1.50", "-0",
                                   "0.1e-400", "18446744073709551616", "[1e400, {\"x\": 2.0}]"};
    for (const char* number : numbers) {
        const std::string value = std::string(number);
        scenejson::SceneReadResult read = Read(R"({"materials": [], "root": {"size": )" + value + "}}");
        ASSERT_TRUE(read) << number << ": " << read.error;
        const std::string written = Write(read);
        // The space after the value pins its end, so "1.50" written as "1.500" would not match.
        EXPECT_NE(written.find(R"("size": )" + value + " "), std::string::npos) << written;
    }
}

TEST(SceneFileWrite, AMaterialNameHoldingAZeroByteIsWrittenWhole) {
    scene::Scene scene;
    scene.AddMaterial("Zero");
    // The length 9 is needed: four letters, the zero byte and four more. Built from the bare
    // literal, the string would stop at the zero and become "Zero", the name of the material
    // before it.
    Mtl* zero = &scene.AddMaterial(std::string("Zero\0byte", 9));
    scene.AddGeometry(scene.Root(), "C", scene::Rgb(0, 0, 252), zero);
    scenejson::SceneReadResult read = Read(Write(scene));
    ASSERT_TRUE(read) << read.error;
    // Index 1 is the point: a name cut at the zero byte would find "Zero" at index 0 and the node
    // would quietly get the wrong material.
    EXPECT_EQ(read.scene->Root().Child(0).GetMtl(), read.scene->Library()[1]);

    // The same in a file of odd names: every name comes back whole, and so does the node's material.
    scenejson::SceneReadResult odd = Read(support::ReadBytes(fs::path(CHROMABIND_FIXTURES) / "odd-names.json"));
    ASSERT_TRUE(odd) << odd.error;
    scenejson::SceneReadResult again = Read(Write(odd));
    ASSERT_TRUE(again) << again.error;
    const scene::Material* named = again.scene->Library().Find(std::string("Zero\0byte", 9));
    ASSERT_NE(named, nullptr);
    EXPECT_EQ(again.scene->FindNode("C")->GetMtl(), named);
}

TEST(SceneFileWrite, OnlyTheChangedMaterialsDiffer) {
    scenejson::SceneReadResult read = Read(kRichScene);
    ASSERT_TRUE(read) << read.error;
    scene::Scene& scene = *read.scene;
    // The three changes cover the three cases a writer meets: a null "material" becomes a name, a
    // missing key has to be added, and a name becomes null.
    scene.Root().Child(0).SetMtl(scene.Library()[0]);
    scene.Root().Child(1).SetMtl(scene.Library()[1]);
    scene.Root().Child(2).Child(0).SetMtl(nullptr);

    Json expected = Json::parse(kRichScene);
    Json& children = expected["root"]["children"];
    // The key is already there, so assigning replaces its value and leaves its position alone.
    children[0]["material"] = "Brick";
    // The lamp had no material key: it comes in where a scene built in code has it,
    // before "renderable".
    Json lamp = Json::object();
    // ordered_json appends new keys at the end, so the lamp is rebuilt key by key to get
    // "material" in the middle: name, object, wire, material, renderable, children.
    for (auto& [key, value] : children[1].items()) {
        if (key == "renderable") lamp["material"] = "Glass";
        lamp[key] = value;
    }
    children[1] = lamp;
    children[2]["children"][0]["material"] = nullptr;
    EXPECT_EQ(Json::parse(Write(read)), expected);
}

TEST(SceneFileWrite, ASceneBuiltInCodeIsWrittenInTheDocumentedLayout) {
    scene::Scene scene;
    Mtl* brick = &scene.AddMaterial("Brick");
    scene.AddMaterial("Gl\"ass");
    scene.SetMaterialLibraryDir("matlibs");
    scene::Node& group = scene.Root().AddChild("Group");
    scene.AddGeometry(group, "Wall01", scene::Rgb(252, 0, 0), brick);
    group.AddChild("Lamp").WithObject(LIGHT_CLASS_ID).WithRenderable(false);
    // 0x99 is not one of the named object kinds, so the layout below shows it as the plain number
    // 153.
    scene.Root().AddChild("Odd").WithObject(0x99).WithWire(1, 2, 3);

    // Compared byte for byte, so this fixes the spacing too: a node without children takes one
    // line, a node with children spreads over several, and the text ends with a newline.
    EXPECT_EQ(Write(scene), R"({
  "materialLibraryDir": "matlibs",
  "materials": ["Brick", "Gl\"ass"],
  "root": {
    "name": "",
    "object": null,
    "wire": "#000000",
    "material": null,
    "renderable": true,
    "children": [
      {
        "name": "Group",
        "object": null,
        "wire": "#000000",
        "material": null,
        "renderable": true,
        "children": [
          { "name": "Wall01", "object": "geometry", "wire": "#FC0000", "material": "Brick", "renderable": true, "children": [] },
          { "name": "Lamp", "object": "light", "wire": "#000000", "material": null, "renderable": false, "children": [] }
        ]
      },
      { "name": "Odd", "object": 153, "wire": "#010203", "material": null, "renderable": true, "children": [] }
    ]
  }
}
)");
}

// These texts are well-formed JSON with the wrong content. Each case expects the whole message,
// built from the file name, the place if there is one, and what was expected there.
TEST(SceneFileRead, BadInputNamesTheFileAndThePlace) {
    const std::string wire = R"(scene.json: root.children[2].wire: expected "#RRGGBB" or [r, g, b])";
    const std::string object =
        R"(scene.json: root.children[2].object: expected "geometry", "camera", "light", "shape", "helper", a superclass number or null)";
    struct Case {
        std::string text;
        std::string error;
    };
    // Many cases sit right at a limit. 4294967296 is one past the largest 32-bit number, 256 one
    // past a colour channel, and "FC00000" has the right length but no "#". The repeated "layer"
    // shows that a node refuses duplicates even of keys the reader does not know, although the
    // sample above may repeat "handle" inside an unknown value. Where "root" comes before
    // "materials", the place of the bad name must be kept until the list has been read.
    const Case cases[] = {
        {"[]", R"(scene.json: expected an object with "materials" and "root")"},
        {R"({"materials": []})", R"(scene.json: missing "root")"},
        {R"({"root": {}})", R"(scene.json: missing "materials")"},
        {R"({"materials": [], "root": {}, "root": {}})", R"(scene.json: duplicate key "root")"},
        {R"({"materials": "Brick", "root": {}})", "scene.json: materials: expected an array of names"},
        {R"({"materials": ["Brick", 3], "root": {}})", "scene.json: materials[1]: expected a name"},
        {R"({"materialLibraryDir": null, "materials": [], "root": {}})",
         "scene.json: materialLibraryDir: expected a path"},
        {R"({"materials": [], "root": []})", "scene.json: root: expected a node object"},
        {R"({"materials": [], "root": {"children": {}}})", "scene.json: root.children: expected an array of nodes"},
        {WithThirdChild("7"), "scene.json: root.children[2]: expected a node object"},
        {WithThirdChild(R"({"name": 5})"), "scene.json: root.children[2].name: expected a string"},
        {WithThirdChild(R"({"name": "a", "name": "b"})"), R"(scene.json: root.children[2]: duplicate key "name")"},
        {WithThirdChild(R"({"layer": 1, "layer": 2})"), R"(scene.json: root.children[2]: duplicate key "layer")"},
        {WithThirdChild(R"({"object": "mesh"})"), object},
        {WithThirdChild(R"({"object": "Geometry"})"), object},
        {WithThirdChild(R"({"object": -1})"), object},
        {WithThirdChild(R"({"object": 16.0})"), object},
        {WithThirdChild(R"({"object": 4294967296})"), object},
        {WithThirdChild(R"({"object": true})"), object},
        // Beyond a double: the library's own words for it never reach the user.
        {WithThirdChild(R"({"object": 1e400})"), object},
        {WithThirdChild(R"({"wire": "#FC00"})"), wire},
        {WithThirdChild(R"({"wire": "FC00000"})"), wire},
        {WithThirdChild(R"({"wire": "#FG0000"})"), wire},
        {WithThirdChild(R"({"wire": 16515072})"), wire},
        {WithThirdChild(R"({"wire": [252, 0]})"), wire},
        {WithThirdChild(R"({"wire": [252, 0, 0, 0]})"), wire},
        {WithThirdChild(R"({"wire": [256, 0, 0]})"), wire},
        {WithThirdChild(R"({"wire": [-1, 0, 0]})"), wire},
        {WithThirdChild(R"({"wire": [0.5, 0, 0]})"), wire},
        {WithThirdChild(R"({"wire": ["0", 0, 0]})"), wire},
        {WithThirdChild(R"({"material": 3})"),
         "scene.json: root.children[2].material: expected null or a material name"},
        {WithThirdChild(R"({"material": "brick"})"),
         R"(scene.json: root.children[2].material: "brick" is not one of "materials")"},
        {R"({"root": {"children": [{}, {"children": [{"material": "Brick"}]}]}, "materials": ["brick"]})",
         R"(scene.json: root.children[1].children[0].material: "Brick" is not one of "materials")"},
        {WithThirdChild(R"({"renderable": 1})"), "scene.json: root.children[2].renderable: expected true or false"},
        {WithThirdChild(R"({"children": [{"wire": null}]})"),
         R"(scene.json: root.children[2].children[0].wire: expected "#RRGGBB" or [r, g, b])"},
    };
    for (const Case& c : cases) {
        scenejson::SceneReadResult read = Read(c.text);
        EXPECT_FALSE(read) << c.text;
        EXPECT_EQ(read.error.kind, files::FileErrorKind::Content) << c.text;
        EXPECT_EQ(read.error.Text(), c.error) << c.text;
    }
}

// Lines and columns count from 1, and the column is that of the character where reading could not
// go on.
TEST(SceneFileRead, SyntaxErrorsNameTheLineAndColumn) {
    struct Case {
        std::string text;
        std::string start;
    };
    const Case cases[] = {
        {"{\n  \"materials\": [],\n  \"root\": tru\n}", "scene.json: line 3, column 14: syntax error"},
        {"{\"materials\": [], \"root\": {}} x", "scene.json: line 1, column 31: syntax error"},
        {"", "scene.json: line 1, column 1: syntax error"},
        {"{\"materials\": [\"a\",]", "scene.json: line 1, column 20: syntax error"},
        {"{\"materials\": [],\n\"root\": {\"name\": \"a\u0001\"}}", "scene.json: line 2, column 20: syntax error"},
    };
    for (const Case& c : cases) {
        scenejson::SceneReadResult read = Read(c.text);
        EXPECT_FALSE(read);
        EXPECT_EQ(read.error.kind, files::FileErrorKind::Syntax) << read.error;
        // Just the start is compared, which leaves the words after "syntax error" open.
        EXPECT_EQ(read.error.Text().substr(0, c.start.size()), c.start) << read.error;
    }
}

// Checks the separate fields behind the message, for callers that want the kind or the place
// without taking the text apart. A missing key of the whole file has an empty place, as there is
// no inner spot to point at.
TEST(SceneFileRead, ErrorsKeepTheirKindAndPlaceApart) {
    struct Case {
        std::string text;
        files::FileErrorKind kind;
        std::string place;
        std::string detail;
    };
    const Case cases[] = {
        {"{\n  \"materials\": [],\n  \"root\": tru\n}", files::FileErrorKind::Syntax, "line 3, column 14", ""},
        {R"({"materials": ["Brick", 3], "root": {}})", files::FileErrorKind::Content, "materials[1]",
         "expected a name"},
        {R"({"materials": []})", files::FileErrorKind::Content, "", R"(missing "root")"},
        {WithThirdChild(R"({"renderable": 1})"), files::FileErrorKind::Content, "root.children[2].renderable",
         "expected true or false"},
        {R"({"root": {"children": [{}, {"children": [{"material": "Brick"}]}]}, "materials": []})",
         files::FileErrorKind::Content, "root.children[1].children[0].material",
         R"("Brick" is not one of "materials")"},
    };
    for (const Case& c : cases) {
        const files::FileError error = Read(c.text).error;
        EXPECT_EQ(error.kind, c.kind) << c.text;
        EXPECT_EQ(error.file, "scene.json") << c.text;
        EXPECT_EQ(error.place, c.place) << c.text;
        // An empty detail in the table means "not compared"; the syntax case uses it.
        if (!c.detail.empty()) {
            EXPECT_EQ(error.detail, c.detail) << c.text;
        }
        // The number carries a system error, as in the tests on files below, and stays 0 when the
        // text itself is at fault.
        EXPECT_EQ(error.number, 0) << c.text;
    }
}

TEST(SceneFileRead, VeryDeepPlacesKeepTheirEnds) {
    std::string node = R"({"wire": false})";
    // Nineteen wrappers, each the only child of the next, give nineteen "children[0]" steps below
    // root.children[1]. The message keeps the first three and the last six and counts the ten
    // between them: 3 + 10 + 6 = 19.
    for (int i = 0; i < 19; ++i) node = R"({"children": [)" + node + "]}";
    scenejson::SceneReadResult read = Read(R"({"materials": [], "root": {"children": [{}, )" + node + "]}}");
    EXPECT_EQ(read.error.Text(),
              "scene.json: root.children[1].children[0].children[0].children[0].<10 levels>"
              ".children[0].children[0].children[0].children[0].children[0].children[0].wire: "
              R"(expected "#RRGGBB" or [r, g, b])");
}

TEST_F(TempFolder, ReadingAFileResolvesItsMaterialLibraryDirectory) {
    fs::create_directories(folder / "scenes");
    const fs::path file = folder / "scenes" / "scene.json";
    // The directory is relative to the folder of the scene file, not to the working directory:
    // "../matlibs" seen from "scenes" is "matlibs" beside it.
    support::WriteBytes(file, R"({"materialLibraryDir": "../matlibs", "materials": [], "root": {}})");
    scenejson::SceneReadResult read = scenejson::ReadSceneFile(file.string());
    ASSERT_TRUE(read) << read.error;
    scene::MemoryHost host(*read.scene);
    EXPECT_EQ(fs::path(host.GetDir(APP_MATLIB_DIR)), (folder / "matlibs").lexically_normal());
}

TEST_F(TempFolder, AFileThatCannotBeOpenedIsNamed) {
    const std::string missing = (folder / "missing.json").string();
    scenejson::SceneReadResult read = scenejson::ReadSceneFile(missing);
    EXPECT_FALSE(read);
    EXPECT_EQ(read.error.kind, files::FileErrorKind::Open);
    EXPECT_EQ(read.error.number, ENOENT);
    EXPECT_EQ(read.error.Text(), missing + ": cannot open: " + std::strerror(ENOENT));
}

// Not scene text, so it cannot be confused with anything the writer produces.
const char* const kOldFile = "old content, left whole\n";

TEST_F(TempFolder, WritingReplacesTheFileAndLeavesNothingElse) {
    const fs::path file = folder / "out.json";
    support::WriteBytes(file, kOldFile);
    scenejson::SceneReadResult read = Read(kRichScene);
    ASSERT_TRUE(read);
    scenejson::SceneWriteResult written = scenejson::WriteSceneFile(*read.scene, file.string(), read.record.get());
    ASSERT_TRUE(written) << written.error;
    EXPECT_EQ(support::ReadBytes(file), Write(read));
    // The entry list must be back to the one file, which shows that no temporary file outlives a
    // successful write.
    EXPECT_EQ(Entries(), std::vector<std::string>{"out.json"});
}

TEST_F(TempFolder, AFailedWriteLeavesTheOldFileWhole) {
    const fs::path file = folder / "out.json";
    support::WriteBytes(file, kOldFile);
    scene::Scene scene;
    // A good node goes first so that output is already under way when the bad name turns up, and
    // so that the place has to say children[1].
    scene.Root().AddChild("fine");
    // Latin-1 text from an 8-bit host is not UTF-8: found halfway through the write.
    scene.Root().AddChild("Wand\xE4");
    scenejson::SceneWriteResult written = scenejson::WriteSceneFile(scene, file.string());
    EXPECT_EQ(written.error.kind, files::FileErrorKind::Encoding);
    EXPECT_EQ(written.error.place, "root.children[1].name");
    EXPECT_EQ(written.error.Text(), file.string() + ": root.children[1].name: not valid UTF-8 text");
    EXPECT_EQ(support::ReadBytes(file), kOldFile);
    EXPECT_EQ(Entries(), std::vector<std::string>{"out.json"});
}

TEST_F(TempFolder, AFileThatCannotBeReplacedIsLeftAsItWas) {
    const fs::path target = folder / "taken";
    // A folder with something in it cannot be replaced by a file, so the write gets as far as its
    // last step and fails there.
    fs::create_directories(target / "inside");
    scene::Scene scene;
    scenejson::SceneWriteResult written = scenejson::WriteSceneFile(scene, target.string());
    EXPECT_EQ(written.error.kind, files::FileErrorKind::Replace);
    EXPECT_EQ(written.error.file, target.string());
    // rfind from position 0 is a prefix test; the system's own wording follows and may differ
    // between platforms.
    EXPECT_EQ(written.error.Text().rfind(target.string() + ": cannot replace it: ", 0), 0u) << written.error;
    EXPECT_TRUE(fs::is_directory(target / "inside"));
    EXPECT_EQ(Entries(), std::vector<std::string>{"taken"});
}

// The folder "no" does not exist, so the write fails at its first step. The message names the path
// the caller asked for, not that of the temporary file.
TEST_F(TempFolder, AMissingFolderIsReported) {
    const std::string path = (folder / "no" / "out.json").string();
    scene::Scene scene;
    scenejson::SceneWriteResult written = scenejson::WriteSceneFile(scene, path);
    EXPECT_EQ(written.error.kind, files::FileErrorKind::CreateTemporary);
    EXPECT_EQ(written.error.number, ENOENT);
    EXPECT_EQ(written.error.Text(), path + ": cannot create a temporary file beside it: " + std::strerror(ENOENT));
}

#ifndef _WIN32
// A full disk, as far as this process is concerned: writes past the limit fail.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        // By default SIGXFSZ ends the process. Once it is ignored, a write past the limit fails
        // with EFBIG instead and the writer can report it. The destructor does not undo this
        // setting.
        std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &saved_);
        rlimit limited = saved_;
        // Only the soft limit is lowered. The hard limit stays as it was, since an unprivileged
        // process could not raise it again afterwards.
        limited.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &saved_); }

private:
    rlimit saved_{};
};

TEST_F(TempFolder, AWriteThatRunsOutOfSpaceLeavesTheOldFileWhole) {
    const fs::path file = folder / "out.json";
    support::WriteBytes(file, kOldFile);
    scene::Scene scene;
    // A hundred thousand nodes need far more than the 4096 bytes allowed below, so the limit is
    // sure to be hit in the middle of the write.
    for (int i = 0; i < 100000; ++i) scene.Root().AddChild("node");
    scenejson::SceneWriteResult written;
    {
        // The inner block keeps the limit to this one write. It applies to the whole process, so
        // any other file written meanwhile, a test report for example, would hit it too.
        FileSizeLimit limit(4096);
        written = scenejson::WriteSceneFile(scene, file.string());
    }
    EXPECT_EQ(written.error.kind, files::FileErrorKind::Write);
    EXPECT_EQ(written.error.number, EFBIG);
    EXPECT_EQ(written.error.Text().rfind(file.string() + ": cannot write: ", 0), 0u) << written.error;
    EXPECT_EQ(support::ReadBytes(file), kOldFile);
    EXPECT_EQ(Entries(), std::vector<std::string>{"out.json"});
}
#endif

// Depth and breadth cost no stack in reading or writing, and the text stays linear.
TEST(SceneFileScale, ADeepChainAndAWideRootRoundTrip) {
    constexpr int kNodes = 200000;
    scene::Scene chain;
    scene::Node* tip = &chain.Root();
    // Each new node becomes the parent of the next, giving a chain 200000 deep. The scenes are
    // also destroyed within this test, so recursion there would show up as well.
    for (int i = 0; i < kNodes; ++i) tip = &tip->AddChild(std::to_string(i)).WithGeometry();
    scene::Scene wide;
    for (int i = 0; i < kNodes; ++i) wide.Root().AddChild(std::to_string(i)).WithGeometry();

    for (scene::Scene* original : {&chain, &wide}) {
        const std::string text = Write(*original);
        // 200 bytes a node allows 40 million in all. Indenting the chain by even one space a level
        // would take about 20 billion.
        EXPECT_LT(text.size(), 200u * kNodes);
        scenejson::SceneReadResult read = Read(text);
        ASSERT_TRUE(read) << read.error;
        ASSERT_EQ(read.scene->NodeCount(), original->NodeCount());
        // The root is counted too, so index kNodes is the node added last, whose name is kNodes -
        // 1.
        EXPECT_EQ(read.scene->NodeAt(kNodes).Name(), std::to_string(kNodes - 1));
        // Not EXPECT_EQ: a failure would print megabytes.
        EXPECT_TRUE(Write(read) == text);
    }
}

TEST(SceneFileScale, AVeryDeepUnknownValueIsKept) {
    constexpr int kLevels = 1000000;
    // A million arrays inside one another: a reader that called itself once a level would run out
    // of stack long before the innermost.
    const std::string value = std::string(kLevels, '[') + std::string(kLevels, ']');
    scenejson::SceneReadResult read = Read(R"({"materials": [], "root": {"deep": )" + value + "}}");
    ASSERT_TRUE(read) << read.error;
    const std::string written = Write(read);
    EXPECT_TRUE(written.find(R"("deep": )" + value) != std::string::npos);
}

}  // namespace
