// Scene files that describe a scene for viewers outside the host: material looks, node
// transforms, meshes and drawing origins.
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "scenejson/SceneFile.h"
#include "tests/stress/ScaleScenes.h"

namespace {

using Json = nlohmann::ordered_json;

// The text is parsed from memory; the name serves as the start of error messages.
scenejson::SceneReadResult Read(const std::string& text) { return scenejson::ReadSceneText(text, "scene.json"); }

// Every optional key, with a material of each form and nodes with and without detail.
const char* const kDetailed = R"({
  "materials": [{"name": "Brick", "color": "#B03020", "metallic": 0, "roughness": 0.75}, "Glass",
                {"name": "Steel", "metallic": 1}],
  "drawing": {"units": "mm"},
  "root": {
    "children": [
      { "name": "Wall", "object": "geometry", "wire": "#FC0000", "material": "Brick",
        "transform": [1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 2.5, -3, 1e-7, 1],
        "mesh": {"positions": [0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0.5], "faces": [[0, 1, 2], [0, 2, 3]]},
        "drawing": {"aci": 1, "layer": "A-WALL", "handle": "1F", "trueColor": "#c86432"} },
      { "drawing": {"handle": "20", "aci": 7}, "name": "Line" },
      { "name": "Plain", "wire": [0, 0, 252] }
    ]
  }
})";

// Reads, checks the values, writes with the record, then reads that text again, so a value lost on
// either side shows.
TEST(SceneDetailFile, EveryOptionalKeyIsReadAndRoundTrips) {
    scenejson::SceneReadResult read = Read(kDetailed);
    ASSERT_TRUE(read) << read.error;
    const scene::Scene& scene = *read.scene;
    ASSERT_EQ(scene.Library().Size(), 3u);
    const scene::MaterialLook& brick = scene.Library().At(0).Look();
    EXPECT_EQ(brick.color, scene::Rgb(0xB0, 0x30, 0x20));
    EXPECT_EQ(brick.metallic, 0.0);
    EXPECT_EQ(brick.roughness, 0.75);
    // "Glass" is given by its bare name and "Steel" without a roughness: what the file leaves out
    // stays unset instead of turning into a default number.
    EXPECT_FALSE(scene.Library().At(1).Look().color);
    EXPECT_FALSE(scene.Library().At(2).Look().roughness);
    EXPECT_EQ(scene.Units(), scene::LengthUnit::Millimetres);

    const scene::NodeDetail* wall = scene.Root().Child(0).Detail();
    ASSERT_TRUE(wall && wall->transform && wall->mesh && wall->origin);
    // The origin moved by the transform gives its translation, which stands at places 12 to 14 of
    // the 16 numbers.
    EXPECT_EQ(wall->transform->Apply({0, 0, 0}), (std::array<double, 3>{2.5, -3, 1e-7}));
    EXPECT_EQ(wall->mesh->VertexCount(), 4u);
    // Faces are held flat: one list of corner counts and one of all indices run together. [[0, 1,
    // 2], [0, 2, 3]] becomes {3, 3} and {0, 1, 2, 0, 2, 3}.
    EXPECT_EQ(wall->mesh->faceSizes, (std::vector<std::uint32_t>{3, 3}));
    EXPECT_EQ(wall->mesh->faceIndices, (std::vector<std::uint32_t>{0, 1, 2, 0, 2, 3}));
    EXPECT_EQ(wall->origin->Layer(), "A-WALL");
    EXPECT_EQ(wall->origin->trueColor, scene::Rgb(0xC8, 0x64, 0x32));
    const scene::NodeDetail* line = scene.Root().Child(1).Detail();
    ASSERT_TRUE(line && line->origin);
    // Parts of the detail are independent: a node with just a drawing origin has neither transform
    // nor mesh.
    EXPECT_FALSE(line->transform || line->mesh || line->origin->trueColor);
    EXPECT_EQ(line->origin->aci, 7);
    // A node with none of the optional parts has no detail object at all, so callers must test the
    // pointer.
    EXPECT_EQ(scene.Root().Child(2).Detail(), nullptr);

    // The record carries the file's key order to the writer; the comparison at the end depends on
    // it.
    const scenejson::SceneTextResult written = scenejson::WriteSceneText(scene, read.record.get());
    ASSERT_TRUE(written) << written.error;
    scenejson::SceneReadResult again = Read(written.text);
    ASSERT_TRUE(again) << again.error << "\n" << written.text;
    // An empty string means no difference; otherwise the text says what differs.
    EXPECT_EQ(scale::SceneDifference(scene, *again.scene), "") << written.text;
    EXPECT_EQ(again.scene->Units(), scene::LengthUnit::Millimetres);
    // The file's key order is kept; the values take the writer's form.
    Json expected = Json::parse(kDetailed);
    // Colours are written with capital digits, whichever way the file had them.
    expected["root"]["children"][0]["drawing"]["trueColor"] = "#C86432";
    // Inside a node's drawing the writer's order wins: "aci" moves before "handle", and the layer
    // the file left out is written as an empty string.
    expected["root"]["children"][1]["drawing"] = Json::parse(R"({"aci": 7, "layer": "", "handle": "20"})");
    // Dumping both sides removes differences of white space but keeps those of key order and
    // number form: a 0 written as 0.0 would fail, and so would the wire array turned into a
    // string.
    EXPECT_EQ(Json::parse(written.text).dump(), expected.dump());
}

// A block definition once, and inserts that place it, before and after it in the file.
TEST(SceneDetailFile, PlacementsNameTheirDefinitionsByPlaceAndRoundTrip) {
    // "Early" names a node that comes after it in the file, so its place can be resolved no sooner
    // than that node has been read.
    const char* const text = R"({"materials": [], "root": {"children": [
      {"name": "Early", "transform": [1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 5, 0, 0, 1],
       "placesBlock": "root.children[1].children[0]"},
      {"name": "Blocks", "renderable": false, "children": [
        {"name": "Door", "children": [{"name": "Leaf", "object": "geometry"}]}]},
      {"name": "Late", "placesBlock": "root.children[1].children[0]"}]}})";
    scenejson::SceneReadResult read = Read(text);
    ASSERT_TRUE(read) << read.error;
    const scene::Node& root = read.scene->Root();
    const scene::Node* door = &root.Child(1).Child(0);
    // Both placements share the definition's own node, not copies of it: the pointers are
    // compared.
    EXPECT_EQ(root.Child(0).Detail()->placesBlock, door);
    EXPECT_EQ(root.Child(2).Detail()->placesBlock, door);
    const scenejson::SceneTextResult written = scenejson::WriteSceneText(*read.scene, read.record.get());
    ASSERT_TRUE(written) << written.error;
    // The pointers are written back as the same place texts the file had.
    EXPECT_EQ(Json::parse(written.text).dump(), Json::parse(text).dump());
    scenejson::SceneReadResult again = Read(written.text);
    ASSERT_TRUE(again) << again.error;
    // The second scene's placement must point into the second scene; a pointer to the first one's
    // door would fail here.
    EXPECT_EQ(again.scene->Root().Child(2).Detail()->placesBlock, &again.scene->Root().Child(1).Child(0));
}

TEST(SceneDetailFile, ASceneMadeInCodeWritesItsDetailBeforeTheChildren) {
    scene::Scene scene;
    scene::Material& brick = scene.AddMaterial("Brick");
    // Colour and metallic are set and roughness is left unset, so the written material has no
    // "roughness" key.
    brick.SetLook({scene::Rgb(1, 2, 3), 0.25, std::nullopt});
    scene::Node& group = scene.AddNode(scene.Root(), "Group");
    scene::NodeDetail& detail = group.EditDetail();
    // Place 12 is the x of the translation. 0.1 has no exact binary form, so it also tests that
    // enough digits are written.
    detail.transform.emplace().m[12] = 0.1;
    // The layer name holds a two-byte UTF-8 letter, which has to come through writing and reading
    // unharmed.
    detail.origin = scene.Origin(3, "L\xC3\xA4", "A0");
    scene.AddGeometry(group, "Face", scene::Rgb(0, 255, 0), &brick)
        .EditDetail()
        .mesh = scene.AddMesh({{0, 0, 0, 1, 0, 0, 0, 1, 0}, {0, 1, 2}, {3}});

    // Without a record there is no file order to follow, so the writer uses its own.
    const scenejson::SceneTextResult written = scenejson::WriteSceneText(scene);
    ASSERT_TRUE(written) << written.error;
    const Json document = Json::parse(written.text);
    EXPECT_EQ(document["materials"].dump(), R"([{"name":"Brick","color":"#010203","metallic":0.25}])");
    const Json& node = document["root"]["children"][0];
    // Collected in document order, which ordered_json keeps, so the next check is about the order
    // as well as the set of keys.
    std::vector<std::string> keys;
    for (const auto& member : node.items()) keys.push_back(member.key());
    // "renderable" is written though nothing here set it, while "mesh" is left out because the
    // group has none.
    EXPECT_EQ(keys, (std::vector<std::string>{"name", "object", "wire", "material", "renderable", "transform",
                                              "drawing", "children"}));
    EXPECT_EQ(node["transform"][12], 0.1);
    scenejson::SceneReadResult read = Read(written.text);
    ASSERT_TRUE(read) << read.error;
    EXPECT_EQ(scale::SceneDifference(scene, *read.scene), "");
}

// The writer makes the reader's checks itself, so that a scene built in code cannot become a file
// that would not read back.
TEST(SceneDetailFile, ValuesNoFileCanHoldAreNotWritten) {
    struct Case {
        const char* what;
        void (*spoil)(scene::Scene&, scene::NodeDetail&);
        const char* error;
    };
    // The message gives the place the value would have had in the file. Nine coordinates make
    // three vertices, numbered 0 to 2, so index 3 is the first one outside. An origin made by
    // emplace alone still has ACI 0, which is below the range.
    const Case cases[] = {
        {"an index past the positions",
         [](scene::Scene& s, scene::NodeDetail& d) { d.mesh = s.AddMesh({{0, 0, 0, 1, 0, 0, 0, 1, 0}, {0, 1, 3}, {3}}); },
         "root.children[0].mesh.faces[0][2]: vertex 3 is not one of the 3 positions"},
        {"a two-index face",
         [](scene::Scene& s, scene::NodeDetail& d) { d.mesh = s.AddMesh({{0, 0, 0, 1, 0, 0}, {0, 1}, {2}}); },
         "root.children[0].mesh.faces[0]: expected 3 or more vertex indices"},
        {"an infinite translation",
         [](scene::Scene&, scene::NodeDetail& d) { d.transform.emplace().m[13] = 1.0 / 0.0; },
         "root.children[0].transform[13]: not a finite number"},
        {"ACI 0", [](scene::Scene&, scene::NodeDetail& d) { d.origin.emplace(); },
         "root.children[0].drawing.aci: ACI number 0 is outside 1 to 255"},
        {"a roughness above 1",
         [](scene::Scene& s, scene::NodeDetail&) { s.Library().At(0).SetLook({std::nullopt, std::nullopt, 1.5}); },
         "materials[0].roughness: not a number from 0 to 1"},
    };
    // A new scene for every case, so that each holds a single fault and the node is the root's
    // first child, as the expected places say.
    for (const Case& c : cases) {
        scene::Scene scene;
        scene.AddMaterial("Brick");
        c.spoil(scene, scene.AddNode(scene.Root(), "N").EditDetail());
        const scenejson::SceneTextResult written = scenejson::WriteSceneText(scene);
        EXPECT_FALSE(written) << c.what;
        // No file name stands before the place here, unlike in the reader's errors: nothing but
        // text is being made.
        EXPECT_EQ(written.error.Text(), c.error) << c.what;
    }
}

TEST(SceneDetailFile, BadDetailIsAContentErrorWithItsPlace) {
    // Two empty siblings come first, so the node under test is root.children[2] and a wrong count
    // of children would show in the message.
    const auto node = [](const std::string& members) {
        return R"({"materials": ["Brick"], "root": {"children": [{}, {}, {"name": "N", )" + members + "}]}}";
    };
    // The entry follows a good one, so its faults are reported at materials[1].
    const auto material = [](const std::string& entry) {
        return R"({"materials": ["Brick", )" + entry + R"(], "root": {}})";
    };
    // This is the document's own "drawing" with the units, not the one a node has.
    const auto drawing = [](const std::string& value) {
        return R"({"materials": [], "drawing": )" + value + R"(, "root": {}})";
    };
    // Four corners, so indices 0 to 3 are good and 4 is the first bad one. The comma at the end
    // lets the faces follow directly.
    const std::string square = R"("positions": [0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0], )";
    struct Case {
        std::string text;
        std::string error;
    };
    // Near misses matter most: 17 numbers fail as 3 do, 2.0 is no index though it is whole, and
    // ACI 256 is refused rather than wrapped to 0. A placement that leads back to itself is
    // refused too: the node naming itself is reported at its own place, while naming "root" from
    // inside the root is reported at "root".
    const Case cases[] = {
        {node(R"("transform": {})"), "root.children[2].transform: expected an array of 16 numbers"},
        {node(R"("transform": [1, 0, 0])"), "root.children[2].transform: expected an array of 16 numbers"},
        {node(R"("transform": [1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0])"),
         "root.children[2].transform: expected an array of 16 numbers"},
        {node(R"("transform": [1, 0, 0, 0, 0, 1, "0", 0, 0, 0, 1, 0, 0, 0, 0, 1])"),
         "root.children[2].transform[6]: expected a number"},
        // Beyond a double: never read as the zero the library was shown in its place.
        {node(R"("transform": [1e400, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1])"),
         "root.children[2].transform[0]: expected a number"},
        {node(R"("drawing": {"aci": 1}, "drawing": {"aci": 1})"), R"(root.children[2]: duplicate key "drawing")"},
        {node(R"("mesh": [])"), R"(root.children[2].mesh: expected an object with "positions" and "faces")"},
        {node(R"("mesh": {"positions": [0, 0, 0, 1]})"),
         "root.children[2].mesh.positions: expected x, y, z for each vertex: a multiple of 3 numbers"},
        {node(R"("mesh": {"positions": [0, null]})"), "root.children[2].mesh.positions[1]: expected a number"},
        {node(R"("mesh": {"positions": 3})"), "root.children[2].mesh.positions: expected an array of numbers"},
        {node(R"("mesh": {)" + square + R"("faces": [[0, 1, 2], [0, 1, 2], [0, 1, 2], [0, 4, 1]]})"),
         "root.children[2].mesh.faces[3][1]: vertex 4 is not one of the 4 positions"},
        // Faces may come first: their indices are checked against the positions that follow.
        {node(R"("mesh": {"faces": [[0, 1, 2]], "positions": [0, 0, 0, 1, 0, 0]})"),
         "root.children[2].mesh.faces[0][2]: vertex 2 is not one of the 2 positions"},
        {node(R"("mesh": {)" + square + R"("faces": [[0, 1, 2], [0, 1]]})"),
         "root.children[2].mesh.faces[1]: expected 3 or more vertex indices"},
        {node(R"("mesh": {)" + square + R"("faces": [[0, 1, -2]]})"),
         "root.children[2].mesh.faces[0][2]: expected a vertex index"},
        {node(R"("mesh": {)" + square + R"("faces": [[0, 1, 2.0]]})"),
         "root.children[2].mesh.faces[0][2]: expected a vertex index"},
        {node(R"("mesh": {)" + square + R"("faces": [0, 1, 2]})"),
         "root.children[2].mesh.faces[0]: expected an array of vertex indices"},
        {node(R"("mesh": {)" + square + R"("normals": []})"), R"(root.children[2].mesh: unknown key "normals")"},
        {node(R"("mesh": {"faces": [], "faces": []})"), R"(root.children[2].mesh: duplicate key "faces")"},
        {node(R"("drawing": {"layer": "0"})"), R"(root.children[2].drawing: missing "aci")"},
        {node(R"("drawing": {"aci": 256})"), "root.children[2].drawing.aci: expected an ACI number from 1 to 255"},
        {node(R"("drawing": {"aci": 0})"), "root.children[2].drawing.aci: expected an ACI number from 1 to 255"},
        {node(R"("drawing": {"aci": 7, "handle": 31})"), "root.children[2].drawing.handle: expected a string"},
        {node(R"("drawing": {"aci": 7, "trueColor": [1, 2, 3]})"),
         R"(root.children[2].drawing.trueColor: expected "#RRGGBB")"},
        {node(R"("drawing": "A-WALL")"),
         R"(root.children[2].drawing: expected an object with "aci", "layer" and "handle")"},
        {node(R"("placesBlock": 1)"), R"(root.children[2].placesBlock: expected the place of a node, as "root.children[0].children[2]")"},
        {node(R"("placesBlock": "root.children[7]")"), R"(root.children[2].placesBlock: no node stands at "root.children[7]")"},
        {node(R"("placesBlock": "root.children[2]")"), "root.children[2]: the node is placed inside itself"},
        {node(R"("placesBlock": "root")"), "root: the node is placed inside itself"},
        {material(R"({"color": "#FFFFFF"})"), R"(materials[1]: missing "name")"},
        {material(R"({"name": 1})"), "materials[1].name: expected a name"},
        {material(R"({"name": "A", "roughness": 1.5})"), "materials[1].roughness: expected a number from 0 to 1"},
        {material(R"({"name": "A", "metallic": "1"})"), "materials[1].metallic: expected a number from 0 to 1"},
        {material(R"({"name": "A", "color": "#FFF"})"), R"(materials[1].color: expected "#RRGGBB")"},
        {material(R"({"name": "A", "ior": 1.5})"), R"(materials[1]: unknown key "ior")"},
        {drawing(R"({"units": "furlong"})"), "drawing.units: expected a unit: " + scene::UnitSymbols()},
        {drawing(R"({"units": 4})"), "drawing.units: expected a unit: " + scene::UnitSymbols()},
        {drawing(R"({"scale": 1})"), R"(drawing: unknown key "scale")"},
        {drawing(R"("mm")"), R"(drawing: expected an object with "units")"},
    };
    for (const Case& c : cases) {
        scenejson::SceneReadResult read = Read(c.text);
        // EXPECT lets the loop go on, so one run shows every case that fails.
        EXPECT_FALSE(read) << c.text;
        // A bad value has to count as a fault of the content, not as a failure to get at the file.
        EXPECT_EQ(read.error.kind, files::FileErrorKind::Content) << c.text;
        EXPECT_EQ(read.error.Text(), "scene.json: " + c.error) << c.text;
    }
}

}  // namespace
