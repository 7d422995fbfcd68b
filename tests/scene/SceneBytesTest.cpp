// A scene read from a file is written back as the file's bytes with only the changed
// materials put in, whatever the file's layout.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/TempFolder.h"
#include "scene/SceneFile.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

// Expects plain line feeds; text that already has CR LF would get a second carriage return.
std::string WithCrLf(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

// One way of laying out the example scene, with a name for failure messages.
struct Layout {
    const char* what;
    std::string text;
    // One member or element a line, so a changed material is a changed line.
    bool pretty;
};

// Derives every layout from the shipped example, so all of them describe the same nodes and
// materials and the tests can use the same node names throughout.
std::vector<Layout> LayoutsOfTheExample() {
    const std::string shipped = support::ReadBytes(fs::path(CHROMABIND_EXAMPLES) / "office.json");
    // ordered_json keeps the members in the order of the file; the default json type would sort
    // them by name.
    const Json document = Json::parse(shipped);
    std::string odd = shipped;
    // 17 is the length of the replaced text, "units": "meters" with its quotes. 1e400 is beyond
    // the range of a double, and the 30 digits of id do not fit in 64 bits, so both survive only
    // if the writer copies their text instead of a parsed value. If the example lost this member,
    // find would return npos and replace would throw.
    odd.replace(odd.find(R"("units": "meters")"), 17, R"("units": "meters", "scale": 1e400, "id": 123456789012345678901234567890)");
    return {
        {"as shipped", shipped, true},
        {"one space a level, CR LF", WithCrLf(document.dump(1) + "\n"), true},
        {"minified", document.dump(), false},
        {"with a byte order mark and numbers no double holds", "\xEF\xBB\xBF" + odd, true},
    };
}

// Lines of after that are not in the longest run both texts share, line for line.
std::vector<std::string> AddedLines(const std::string& before, const std::string& after) {
    // Splits at line feeds only, so a carriage return stays at the end of its line and a changed
    // line ending counts as a changed line.
    const auto lines = [](const std::string& text) {
        std::vector<std::string> split;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);) split.push_back(line);
        return split;
    };
    const auto a = lines(before), b = lines(after);
    // common[i][j] is the number of lines that a from i on and b from j on can share in order. The
    // extra row and column of zeros stand for the ends of the texts, and filling runs backwards
    // because each cell needs the ones after it.
    std::vector<std::vector<int>> common(a.size() + 1, std::vector<int>(b.size() + 1, 0));
    for (std::size_t i = a.size(); i-- > 0;) {
        for (std::size_t j = b.size(); j-- > 0;) {
            common[i][j] = a[i] == b[j] ? common[i + 1][j + 1] + 1 : std::max(common[i + 1][j], common[i][j + 1]);
        }
    }
    std::vector<std::string> added;
    std::size_t i = 0, j = 0;
    // Walks both texts from the start. Equal lines are passed together; otherwise a line of a is
    // dropped if that loses no shared line, and if not, the line of b counts as added. With x, y
    // before and x, z after, x matches, y is dropped and z is added, so a changed line counts
    // once.
    while (j < b.size()) {
        if (i < a.size() && a[i] == b[j]) {
            ++i, ++j;
        } else if (i < a.size() && common[i + 1][j] >= common[i][j + 1]) {
            ++i;
        } else {
            added.push_back(b[j++]);
        }
    }
    return added;
}

class SceneBytes : public ::testing::Test {
protected:
    void SetUp() override {
        // The folder carries the name of the running test, so tests of this fixture that run at
        // the same time do not overwrite each other's files.
        folder = fs::temp_directory_path() /
                 ("scene_bytes_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Clears what an aborted run may have left behind.
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    // Reads from in.json, while Written goes to out.json. The source therefore stays as it was
    // read, which writing back its bytes depends on.
    scene::SceneReadResult ReadFrom(const std::string& text) {
        support::WriteBytes(folder / "in.json", text);
        return scene::ReadSceneFile((folder / "in.json").string());
    }
    std::string Written(const scene::Scene& scene) {
        const scene::SceneWriteResult written = scene::WriteSceneFile(scene, (folder / "out.json").string());
        // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a
        // function that returns a string.
        EXPECT_TRUE(written) << written.error;
        return support::ReadBytes(folder / "out.json");
    }

    fs::path folder;
};

TEST_F(SceneBytes, ASceneWrittenUnchangedIsItsFileByteForByte) {
    for (const Layout& layout : LayoutsOfTheExample()) {
        SCOPED_TRACE(layout.what);
        scene::SceneReadResult read = ReadFrom(layout.text);
        ASSERT_TRUE(read) << read.error;
        // Compared inside EXPECT_TRUE, so a failure does not print two whole files.
        EXPECT_TRUE(Written(*read.scene) == layout.text);
    }
}

TEST_F(SceneBytes, OnlyTheChangedMaterialsAreWrittenAndTheFileReadsAsTheChangedScene) {
    for (const Layout& layout : LayoutsOfTheExample()) {
        SCOPED_TRACE(layout.what);
        scene::SceneReadResult read = ReadFrom(layout.text);
        ASSERT_TRUE(read) << read.error;
        scene::Scene& scene = *read.scene;
        Mtl* brick = scene.Library()[0];
        // The root has no material key: one comes in before its children.
        scene.Root().SetMtl(brick);
        scene.FindNode("House-Wall-North-1")->SetMtl(brick);
        scene.FindNode("House-Frame")->SetMtl(scene.Library()[4]);
        // Taking a material away must be written too, not just giving one.
        scene.FindNode("House-Door")->SetMtl(nullptr);
        const std::string written = Written(scene);

        scene::SceneReadResult again = scene::ReadSceneText(written, "out.json");
        ASSERT_TRUE(again) << again.error;
        for (std::size_t i = 0; i < scene.NodeCount(); ++i) {
            // Compares names, since the scene read again has material objects of its own and the
            // pointers would differ.
            EXPECT_EQ(again.scene->NodeAt(i).GetMtl() ? again.scene->NodeAt(i).GetMtl()->GetName() : std::string("-"),
                      scene.NodeAt(i).GetMtl() ? scene.NodeAt(i).GetMtl()->GetName() : std::string("-"))
                << scene.NodeAt(i).Name();
        }
        // Four nodes were changed, and each may account for one new line. The minified layout is a
        // single line, so counting lines would say nothing there.
        if (layout.pretty) {
            EXPECT_EQ(AddedLines(layout.text, written).size(), 4u) << written;
        }
    }
}

TEST_F(SceneBytes, AnInsertedMaterialTakesTheLayoutOfItsNeighbours) {
    struct Case {
        std::string node;
        std::string expected;
    };
    // The cases show where the new member goes: after name and layer but before renderable and
    // children, or alone into an empty object. The space or line break in front of it follows its
    // neighbours, while the space after its own colon is fixed, as the third case shows in an
    // object that has no spaces otherwise.
    const Case cases[] = {
        {R"({"name": "A", "children": []})", R"({"name": "A", "material": "Brick", "children": []})"},
        {"{\n  \"name\": \"A\",\n  \"renderable\": true\n}", "{\n  \"name\": \"A\",\n  \"material\": \"Brick\",\n  \"renderable\": true\n}"},
        {R"({"name":"A","layer":"0"})", R"({"name":"A","layer":"0","material": "Brick"})"},
        {"{\n  \"name\": \"A\"\n}", "{\n  \"name\": \"A\",\n  \"material\": \"Brick\"\n}"},
        {"{}", R"({"material": "Brick"})"},
    };
    for (const Case& c : cases) {
        const std::string prefix = R"({"materials": ["Brick"], "root": {"children": [)";
        scene::SceneReadResult read = ReadFrom(prefix + c.node + "]}}");
        ASSERT_TRUE(read) << read.error;
        read.scene->Root().Child(0).SetMtl(read.scene->Library()[0]);
        // The text around the node is part of the comparison, so nothing outside the object may
        // change either.
        EXPECT_EQ(Written(*read.scene), prefix + c.expected + "]}}");
    }
}

TEST_F(SceneBytes, ASceneIsWrittenAnewWhenItsFileOrMoreThanItsMaterialsChanged) {
    // Not the writer's own layout: written anew, it reads differently.
    const std::string text = LayoutsOfTheExample()[1].text;
    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas capture nothing; what they change
        // is handed to them.
        void (*change)(scene::Scene& scene, const fs::path& file);
    };
    const Case cases[] = {
        {"the file changed since", [](scene::Scene&, const fs::path& file) { support::WriteBytes(file, "{}"); }},
        {"a node was renamed", [](scene::Scene& scene, const fs::path&) { scene.FindNode("Pond")->WithName("Lake"); }},
        {"a material was added", [](scene::Scene& scene, const fs::path&) { scene.AddMaterial("Marble"); }},
        {"a node was given a transform",
         [](scene::Scene& scene, const fs::path&) { scene.FindNode("Pond")->EditDetail().transform.emplace(); }},
        {"a material was given a look",
         [](scene::Scene& scene, const fs::path&) { scene.Library().At(0).SetLook({0x123456, 0.5, 0.5}); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        scene::SceneReadResult read = ReadFrom(text);
        ASSERT_TRUE(read) << read.error;
        // Comes after reading and before writing. The first case touches only the file and the
        // others only the scene, and either must be enough to give up the copied bytes.
        c.change(*read.scene, folder / "in.json");
        const std::string written = Written(*read.scene);
        EXPECT_TRUE(written != text);
        // Equal to the text made from the scene alone, so nothing of the old layout is mixed in.
        // This holds even when the source file has become "{}".
        EXPECT_TRUE(written == scene::WriteSceneText(*read.scene).text);
        scene::SceneReadResult again = scene::ReadSceneText(written, "out.json");
        EXPECT_TRUE(again) << again.error;
    }
}

TEST_F(SceneBytes, AFileWithDrawingDetailIsReadWhole) {
    scene::SceneReadResult read = ReadFrom(R"({"materials": [{"name": "Brick", "roughness": 1}], "root": {"children": [
        {"name": "A", "drawing": {"aci": 1, "layer": "0", "handle": "2A"}, "mesh": {"positions": [], "faces": []}}]}})");
    ASSERT_TRUE(read) << read.error;
    EXPECT_EQ(read.scene->Library().At(0).Look().roughness, 1.0);
    const scene::NodeDetail* detail = read.scene->Root().Child(0).Detail();
    // Guards the line below, which would otherwise follow an empty pointer. It also shows that a
    // mesh with empty lists still counts as a mesh.
    ASSERT_TRUE(detail && detail->origin && detail->mesh);
    EXPECT_EQ(detail->origin->handle, "2A");
}

}  // namespace
