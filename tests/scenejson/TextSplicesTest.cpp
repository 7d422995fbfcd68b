// The splices a build without the fast reader finds in a scene file's text: for every file
// the fast reader takes, the same as it notes while it reads.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "scenejson/FastSceneReader.h"
#include "scenejson/TextSplices.h"

namespace {

// Binary mode matters because splices are compared by byte offset, and translated line ends would
// shift them. A file that cannot be opened gives an empty string.
std::string Example(const std::string& name) {
    std::ifstream file(std::string(CHROMABIND_EXAMPLES) + "/" + name, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

// Each newline grows by one byte, so offsets move further the later they are in the text. Text
// that already has "\r\n" would end up with "\r\r\n".
std::string WithCrLf(std::string text) {
    std::string out;
    for (char c : text) out += c == '\n' ? std::string("\r\n") : std::string(1, c);
    return out;
}

TEST(TextSplices, AreTheFastReadersForEveryShapeOfNode) {
    const std::vector<std::string> texts = {
        Example("office.json"),
        WithCrLf(Example("office.json")),
        "\xEF\xBB\xBF{\"materials\": [\"A\"], \"root\": {}}",
        R"({"root": {"children": [{"name": "late", "material": "B"}, {}]}, "materials": ["A", "B"]})",
        R"({"materials": ["A"], "root": {"children": [
             {"x-first": {"a": [1, "}"]}, "name": "n", "children": [], "wire": "#FC0000"},
             {"renderable": false, "name": "r"},
             {"material": null, "x-last": "\"quoted\""},
             {"name": "only"}]}})",
        "{ \"materials\" : [ ] ,\n\t\"root\" : { \"children\" : [ { } , { \"name\" : \"s\" } ] } }",
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(text.substr(0, 80));
        std::string padded = text;
        // The fast reader wants spare bytes behind the text. They are added to a copy, and the
        // view passed on ends at the text's own size, so the zeros are not part of the input.
        padded.resize(text.size() + scenejson::FastReadPadding(), '\0');
        const scenejson::FastRead fast = scenejson::ReadSceneFast(std::string_view(padded.data(), text.size()), "");
        ASSERT_NE(fast.scene, nullptr) << "the fast reader takes it";
        const auto found = scenejson::FindTextSplices(text, *fast.scene);
        ASSERT_TRUE(found.has_value());
        // Stops the test on a mismatch, as the loop uses one index for both lists.
        ASSERT_EQ(found->size(), fast.splices.size());
        for (std::size_t i = 0; i < found->size(); ++i) {
            SCOPED_TRACE("node " + std::to_string(i));
            EXPECT_EQ((*found)[i].GetKind(), fast.splices[i].GetKind());
            EXPECT_EQ((*found)[i].Offset(), fast.splices[i].Offset());
            EXPECT_EQ((*found)[i].Named(), fast.splices[i].Named());
        }
    }
}

TEST(TextSplices, AKeyWithAnEscapeKeepsNoBytes) {
    const std::string text = R"({"materials": [], "root": {"children": [{"na\u006De": "n"}]}})";
    scene::Scene scene;
    scene.AddNode(scene.Root(), "n");
    EXPECT_FALSE(scenejson::FindTextSplices(text, scene).has_value());
}

}  // namespace
