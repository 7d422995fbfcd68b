// A scene read from a file is written back as the file's bytes with only the changed
// materials put in, whatever the file's layout.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "files/TextOut.h"
#include "scenejson/FastSceneReader.h"
#include "scenejson/SceneFile.h"
#include "scenejson/SceneRecord.h"
#include "scenejson/SceneSplice.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

// Doubles no check for a carriage return already there: "a\r\n" would come out as "a\r\r\n", so
// the text given must end its lines with a bare line feed, as a JSON dump does.
std::string WithCrLf(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

// One way of laying out the same scene. The label goes to SCOPED_TRACE, so a failure inside a loop
// says which layout it was.
struct Layout {
    const char* what;
    std::string text;
    // One member or element a line, so a changed material is a changed line.
    bool pretty;
};

// The order matters to callers: the test of scenes written anew takes the layout at index 1, the
// CR LF one.
std::vector<Layout> LayoutsOfTheExample() {
    const std::string shipped = support::ReadBytes(fs::path(CHROMABIND_EXAMPLES) / "office.json");
    // Parsed with ordered_json, so the dumps below keep the members in the file's order. It comes
    // from the shipped text, before the odd numbers are put in, and none of the dumps carries
    // them.
    const Json document = Json::parse(shipped);
    std::string odd = shipped;
    // 17 is the length of the text looked for: 7 for the quoted key, 2 for the colon and space, 8
    // for the quoted value. Were it missing from the example, find would give npos and replace
    // would throw. 1e400 is beyond the largest double, about 1.8e308, and the id has 30 digits,
    // more than 64 bits hold, so both survive only as copied text.
    odd.replace(odd.find(R"("units": "meters")"), 17,
                R"("units": "meters", "scale": 1e400, "id": 123456789012345678901234567890)");
    return {
        {"as shipped", shipped, true},
        {"one space a level, CR LF", WithCrLf(document.dump(1) + "\n"), true},
        {"minified", document.dump(), false},
        {"with a byte order mark and numbers no double holds", "\xEF\xBB\xBF" + odd, true},
    };
}

// Lines of after that are not in the longest run both texts share, line for line.
std::vector<std::string> AddedLines(const std::string& before, const std::string& after) {
    // Splitting at the line feed leaves a carriage return at the end of its line, so CR LF texts
    // compare like with like. A missing line feed at the very end goes unnoticed.
    const auto lines = [](const std::string& text) {
        std::vector<std::string> split;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);) split.push_back(line);
        return split;
    };
    const auto a = lines(before), b = lines(after);
    // common[i][j] is the length of the longest common subsequence of a from line i and b from
    // line j. The extra row and column stay 0: nothing is shared with an empty rest.
    std::vector<std::vector<int>> common(a.size() + 1, std::vector<int>(b.size() + 1, 0));
    // Filled from the back, because a cell needs the ones below it and to its right. Testing
    // before the decrement keeps the unsigned counters from wrapping below 0.
    for (std::size_t i = a.size(); i-- > 0;) {
        for (std::size_t j = b.size(); j-- > 0;) {
            common[i][j] = a[i] == b[j] ? common[i + 1][j + 1] + 1 : std::max(common[i + 1][j], common[i][j + 1]);
        }
    }
    std::vector<std::string> added;
    std::size_t i = 0, j = 0;
    // Follows the table forward. With a = {x, y} and b = {x, z, y}, x matches, then skipping y
    // would share 0 lines and skipping z shares 1, so z is added and y matches. Lines left over in
    // a are removals and are not reported. The test of i comes first so that common[i + 1] stays
    // inside the table.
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

// Gives each test a folder of its own, in which in.json is what gets read and out.json what gets
// written.
class SceneBytes : public ::testing::Test {
protected:
    void SetUp() override {
        // The process in the name: other builds and checkouts run the same test at the same time.
        folder = fs::temp_directory_path() /
                 ("scene_bytes_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
                  "_" + std::to_string(::getpid()));
        // A run that ended before TearDown may have left a folder of the same name; remove_all
        // does not fail when there is none.
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    // Goes through a real file, because the writer is to copy that file's bytes later. Each call
    // replaces in.json, so a result has to be written out before the next text is read.
    scenejson::SceneReadResult ReadFrom(const std::string& text) {
        support::WriteBytes(folder / "in.json", text);
        return scenejson::ReadSceneFile((folder / "in.json").string());
    }
    // Needs a successful read, since the scene is dereferenced unchecked; callers assert that
    // first. The record is what ties the scene to the file it came from.
    std::string Written(const scenejson::SceneReadResult& read) {
        const scenejson::SceneWriteResult written =
            scenejson::WriteSceneFile(*read.scene, (folder / "out.json").string(), read.record.get());
        // EXPECT rather than ASSERT: an ASSERT returns without a value, which does not compile in
        // a function that returns a string.
        EXPECT_TRUE(written) << written.error;
        return support::ReadBytes(folder / "out.json");
    }

    fs::path folder;
};

// The odd layout is the strictest here: parsing its numbers and printing them again could not give
// the same digits.
TEST_F(SceneBytes, ASceneWrittenUnchangedIsItsFileByteForByte) {
    for (const Layout& layout : LayoutsOfTheExample()) {
        SCOPED_TRACE(layout.what);
        scenejson::SceneReadResult read = ReadFrom(layout.text);
        ASSERT_TRUE(read) << read.error;
        // Comparing inside EXPECT_TRUE keeps a failure from printing both whole files.
        EXPECT_TRUE(Written(read) == layout.text);
    }
}

TEST_F(SceneBytes, OnlyTheChangedMaterialsAreWrittenAndTheFileReadsAsTheChangedScene) {
    for (const Layout& layout : LayoutsOfTheExample()) {
        SCOPED_TRACE(layout.what);
        scenejson::SceneReadResult read = ReadFrom(layout.text);
        ASSERT_TRUE(read) << read.error;
        scene::Scene& scene = *read.scene;
        // The pointer belongs to the library of this scene; it has to be looked up again for every
        // layout, as each read makes a new scene.
        Mtl* brick = scene.Library()[0];
        // The root has no material key: one comes in before its children.
        scene.Root().SetMtl(brick);
        // Together with the root, four nodes change: two more get a material from the library and
        // the door loses its own.
        scene.FindNode("House-Wall-North-1")->SetMtl(brick);
        scene.FindNode("House-Frame")->SetMtl(scene.Library()[4]);
        scene.FindNode("House-Door")->SetMtl(nullptr);
        const std::string written = Written(read);

        scenejson::SceneReadResult again = scenejson::ReadSceneText(written, "out.json");
        ASSERT_TRUE(again) << again.error;
        // The two scenes have separate libraries, so materials are compared by name and nodes by
        // index. "-" stands for a node without a material.
        for (std::size_t i = 0; i < scene.NodeCount(); ++i) {
            EXPECT_EQ(again.scene->NodeAt(i).GetMtl() ? again.scene->NodeAt(i).GetMtl()->GetName() : std::string("-"),
                      scene.NodeAt(i).GetMtl() ? scene.NodeAt(i).GetMtl()->GetName() : std::string("-"))
                << scene.NodeAt(i).Name();
        }
        // Four changed materials make four new lines, and every other line must be found in the
        // file. The minified text is a single line, where one change would make the whole document
        // count as added.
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
    // The new member repeats the gap its neighbours have: a space in the first case, a line feed
    // and two spaces in the second, nothing in the third. It stands before "renderable" or
    // "children" and after "name" or "layer", or last when nothing follows. An empty object has no
    // neighbour, so no comma is put in.
    const Case cases[] = {
        {R"({"name": "A", "children": []})", R"({"name": "A", "material": "Brick", "children": []})"},
        {"{\n  \"name\": \"A\",\n  \"renderable\": true\n}",
         "{\n  \"name\": \"A\",\n  \"material\": \"Brick\",\n  \"renderable\": true\n}"},
        {R"({"name":"A","layer":"0"})", R"({"name":"A","layer":"0","material": "Brick"})"},
        {"{\n  \"name\": \"A\"\n}", "{\n  \"name\": \"A\",\n  \"material\": \"Brick\"\n}"},
        {"{}", R"({"material": "Brick"})"},
    };
    for (const Case& c : cases) {
        // Makes the node under test the root's first child; the "]}}" added later closes the child
        // list, the root and the document.
        const std::string prefix = R"({"materials": ["Brick"], "root": {"children": [)";
        scenejson::SceneReadResult read = ReadFrom(prefix + c.node + "]}}");
        ASSERT_TRUE(read) << read.error;
        read.scene->Root().Child(0).SetMtl(read.scene->Library()[0]);
        // The prefix is compared too, so a change that strayed outside the node would show.
        EXPECT_EQ(Written(read), prefix + c.expected + "]}}");
    }
}

TEST_F(SceneBytes, ASceneIsWrittenAnewWhenItsFileOrMoreThanItsMaterialsChanged) {
    // Not the writer's own layout: written anew, it reads differently.
    const std::string text = LayoutsOfTheExample()[1].text;
    struct Case {
        const char* what;
        // A plain function pointer is enough, since the lambdas below capture nothing.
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
        scenejson::SceneReadResult read = ReadFrom(text);
        ASSERT_TRUE(read) << read.error;
        // The change comes after the read, so the record still describes the file and scene as
        // they were. In the first case the scene is untouched, but the bytes that could have been
        // copied are gone.
        c.change(*read.scene, folder / "in.json");
        const std::string written = Written(read);
        // This decides the first case: with the scene unchanged, copying the old bytes would have
        // given exactly this text. The next line then shows that the result is the full writer's.
        EXPECT_TRUE(written != text);
        EXPECT_TRUE(written == scenejson::WriteSceneText(*read.scene, read.record.get()).text);
        scenejson::SceneReadResult again = scenejson::ReadSceneText(written, "out.json");
        EXPECT_TRUE(again) << again.error;
    }
}

TEST_F(SceneBytes, AFileWithDrawingDetailIsReadWhole) {
    scenejson::SceneReadResult read =
        ReadFrom(R"({"materials": [{"name": "Brick", "roughness": 1}], "root": {"children": [
        {"name": "A", "drawing": {"aci": 1, "layer": "0", "handle": "2A"}, "mesh": {"positions": [], "faces": []}}]}})");
    ASSERT_TRUE(read) << read.error;
    EXPECT_EQ(read.scene->Library().At(0).Look().roughness, 1.0);
    const scene::NodeDetail* detail = read.scene->Root().Child(0).Detail();
    // The mesh is present even though both its lists are empty. Asserted, because the line below
    // dereferences the origin.
    ASSERT_TRUE(detail && detail->origin && detail->mesh);
    EXPECT_EQ(detail->origin->Handle(), "2A");
}

// Several windows of the file, with pieces longer than a first look around a place: a
// material name, the space before a key, an unknown value the new member goes after.
TEST_F(SceneBytes, ALargeFileIsCopiedAsIfItWereReadWhole) {
    const std::string longName(300, 'x');
    // Library order: 0 is "Brick", 1 "Stone", 2 the second "Brick", 3 the long name.
    std::string text = R"({"materials": ["Brick", "Stone", "Brick", ")" + longName + R"("], "root": {"children": [)";
    constexpr int kNodes = 12000;
    for (int i = 0; i < kNodes; ++i) {
        const std::string name = R"({"name": "n)" + std::to_string(i) + R"(", )";
        if (i > 0) text += ",\n";
        // Four node forms in turn: a material to replace, a wide gap before a later key, a long
        // unknown value at the end, and a long material name to replace.
        switch (i % 4) {
            case 0: text += name + R"("material": "Brick", "children": []})"; break;
            case 1: text += name + std::string(300, ' ') + R"("renderable": true})"; break;
            case 2: text += name + R"("extra": [)" + std::string(400, '1') + "]}"; break;
            default: text += name + R"("material": ")" + longName + R"("})"; break;
        }
    }
    text += "]}}\n";
    // Guards the test's own premise: if the nodes were made shorter or fewer, the text could stop
    // spanning several windows without any other check failing.
    ASSERT_GT(text.size(), std::size_t{3} << 20);
    scenejson::SceneReadResult read = ReadFrom(text);
    ASSERT_TRUE(read) << read.error;
    ASSERT_TRUE(read.record);
    scene::Scene& scene = *read.scene;
    // The second "Brick" bears the name the file has: no change for the nodes that have it.
    Mtl* const picks[] = {scene.Library()[2], scene.Library()[1], nullptr, scene.Library()[3], scene.Library()[0]};
    // Node 0 is the root and node i is child i - 1. Five picks against four forms share no factor,
    // so any 20 nodes in a row meet every pairing of the two.
    for (std::size_t i = 1; i < scene.NodeCount(); ++i) scene.NodeAt(i).SetMtl(picks[i % 5]);

    files::TextOut whole;
    // The reference result: the same splices applied to the text held whole in memory, collected
    // in a TextOut without a file.
    ASSERT_TRUE(scenejson::SpliceMaterials(scene, text, read.record->Splices(), whole));
    const std::string written = Written(read);
    EXPECT_TRUE(written == whole.Buffer());
    // One space follows the name's comma and 300 were added, which makes 301. Child n5 is node 6,
    // so it gets picks[1], "Stone", and the gap stands both before the new member and after it.
    const std::string space(301, ' ');
    EXPECT_NE(written.find(R"({"name": "n5",)" + space + R"("material": "Stone",)" + space + R"("renderable": true})"),
              std::string::npos);
    scenejson::SceneReadResult again = scenejson::ReadSceneText(written, "out.json");
    ASSERT_TRUE(again) << again.error;
    for (std::size_t i = 1; i < scene.NodeCount(); ++i) {
        ASSERT_EQ(again.scene->NodeAt(i).GetMtl() ? again.scene->NodeAt(i).GetMtl()->GetName() : std::string("-"),
                  scene.NodeAt(i).GetMtl() ? scene.NodeAt(i).GetMtl()->GetName() : std::string("-"))
            << i;
    }
}

TEST_F(SceneBytes, WhatWasWrittenCanBeTakenBackForAFreshStart) {
    const fs::path path = folder / "out.txt";
    std::FILE* file = std::fopen(path.string().c_str(), "wb");
    ASSERT_TRUE(file);
    {
        // The block ends the TextOut before the file it writes to is closed.
        files::TextOut out(file);
        out.Append(std::string(3 << 20, 'a'));
        out.Append("tail");
        // Whether the long run has already reached the file or part of it still waits in memory,
        // nothing of it may remain: the file must hold just "fresh" in the end.
        ASSERT_TRUE(out.Discard());
        out.Append("fresh");
        out.Flush(true);
        EXPECT_EQ(out.Failure(), 0);
    }
    std::fclose(file);
    EXPECT_EQ(support::ReadBytes(path), "fresh");
}

}  // namespace

// The fast reader walks brackets and separators itself; a text the grammar refuses
// must be left to the other reader, which says what is wrong with it.
TEST(FastSceneReader, LeavesEveryTextTheGrammarRefuses) {
    // Leaves the child list open; each node text goes into it and "]}}" closes list, root and
    // document.
    const std::string head = R"({"materials": [], "root": {"name": "", "children": [)";
    const char* const nodes[] = {
        // An unknown value, then a colon, then brackets that do not match.
        R"({"m": "c" :"deep", "children": *{"name": "c"}]})",
        R"({"m": "c" :"d"})",
        R"({"name": "a", "children": [] :"x"})",
        R"({"name": "a"} : {"name": "b"})",
        R"({"m": [1, 2}, "name": "a"})",
    };
    std::vector<std::string> texts;
    for (const char* node : nodes) texts.push_back(head + node + "]}}");
    // A known key's string, then a colon that closes its object in simdjson's eyes.
    texts.emplace_back(R"({"materials":[],"root":{"name":"" :}}})");
    texts.emplace_back(R"({"materials":["a" :],"root":{}})");
    texts.emplace_back(R"({"materials":[],"root":{"object":"geometry" :, "wire":"#000000" :}}})");
    // Separators missing, doubled or trailing; values run together; the text not ending
    // with its document; a name that is not UTF-8.
    for (const char* text : {
             R"({"materials": [] "root": {}})",
             R"({"materials": [], "root": {"name": "a",, "wire": "#000000"}})",
             R"({"materials": ["a",], "root": {}})",
             R"({"materials": [], "root": {"children": [{},]}})",
             R"({"materials": [], "root": {"renderable": truefalse}})",
             R"({"materials": [], "root": {"object": nullx}})",
             R"({"materials": [], "root": {"object": 01}})",
             R"({"materials": [], "root": {"wire": [1, 2, 3, 4]}})",
             R"({"materials": [], "root": {}} {})",
             R"({"materials": [], "root": {}}})",
             "{\"materials\": [], \"root\": {\"name\": \"\xC3\x28\"}}",
             R"({"materials": [], "root": {"extra": [1, 2}}})",
             R"({"materials": [], "root": {"children": [{"name": "a"})",
         }) {
        texts.emplace_back(text);
    }
    for (std::string text : texts) {
        SCOPED_TRACE(text);
        ASSERT_FALSE(scenejson::ReadSceneText(text, "t.json"));
        // The fast reader may look past the end of its text, so the buffer is made longer by its
        // padding. The view is taken afterwards, because resizing can move the string, and it
        // leaves the padding out of the text.
        text.resize(text.size() + scenejson::FastReadPadding(), '\0');
        const std::string_view unpadded(text.data(), text.size() - scenejson::FastReadPadding());
        // No scene is how the fast reader hands a text over to the other reader.
        EXPECT_EQ(scenejson::ReadSceneFast(unpadded, "").scene, nullptr);
    }
}
