// Scene files that no drawing converter writes: very deep, very large, not UTF-8.
// Each gives a clear error or a correct scene.
#include <gtest/gtest.h>

#include <pthread.h>

#include <cstdio>
#include <functional>
#include <string>

#include "scenejson/SceneFile.h"
#include "tests/stress/ScaleScenes.h"
#include "tests/support/TempFolder.h"

namespace {

// Small enough that reading or writing ten thousand levels with a stack frame per level
// overflows it, large enough for everything else.
constexpr std::size_t kSmallStack = std::size_t{512} * 1024;

// Runs work on a new thread with kSmallStack bytes of stack and returns once it has finished, so
// work may capture the caller's locals by reference. A stack overflow in it ends the whole test
// process.
void RunOnSmallStack(const std::function<void()>& work) {
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstacksize(&attributes, kSmallStack);
    pthread_t thread;
    auto body = [](void* argument) -> void* {
        (*static_cast<const std::function<void()>*>(argument))();
        return nullptr;
    };
    // The thread gets the address of the caller's function object, not a copy; the join below
    // keeps that object alive long enough. The const_cast is there because pthread_create takes a
    // plain void*, and body casts it back to const.
    ASSERT_EQ(pthread_create(&thread, &attributes, body, const_cast<std::function<void()>*>(&work)), 0);
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attributes);
}

// Reads text, and a scene that was read is written and read once more: the same scene
// and the same text must come back.
struct RoundTrip {
    // Why the first read failed; the other two fields then keep their defaults.
    std::string error;
    // A failed write, a failed second read or the first difference between the two scenes; empty
    // when the scene came back the same.
    std::string difference;
    // True when writing the scene read back gives the same text as the first write. It stays false
    // if an earlier step failed.
    bool stable = false;
};

// Goes text, scene, written text, scene again, text again, and stops at the first step that fails.
// The two written texts are compared with each other and not with the input, whose spacing and
// unknown keys need not match what the writer puts out.
RoundTrip ReadAndRoundTrip(const std::string& text) {
    RoundTrip result;
    const scenejson::SceneReadResult read = scenejson::ReadSceneText(text, "scene.json");
    if (!read) {
        result.error = read.error.Text();
        return result;
    }
    const scenejson::SceneTextResult written = scenejson::WriteSceneText(*read.scene, read.record.get());
    if (!written) {
        result.difference = "written: " + written.error.Text();
        return result;
    }
    const scenejson::SceneReadResult again = scenejson::ReadSceneText(written.text, "again.json");
    if (!again) {
        result.difference = "read again: " + again.error.Text();
        return result;
    }
    result.difference = scale::SceneDifference(*read.scene, *again.scene);
    const scenejson::SceneTextResult rewritten = scenejson::WriteSceneText(*again.scene, again.record.get());
    result.stable = rewritten && rewritten.text == written.text;
    return result;
}

// Nested(2, "[", "1", "]") gives "[[1]]". Built with loops, so the depth costs no stack here.
std::string Nested(int levels, const std::string& open, const std::string& inner,
                   const std::string& close) {
    std::string text;
    for (int i = 0; i < levels; ++i) text += open;
    text += inner;
    for (int i = 0; i < levels; ++i) text += close;
    return text;
}

// Deep nesting is tried both where the reader has no use for the value and where it expects
// something else. A reader that recursed once per level would crash on the small stack instead of
// failing an expectation.
TEST(SceneFileStress, TenThousandLevelsOfArraysGiveAnErrorOrAScene) {
    constexpr int kLevels = 10000;
    const std::string deep = Nested(kLevels, "[", "1", "]");
    const std::string objects = Nested(kLevels, R"({"a": )", "null", "}");
    // In the last case the text before the brackets is 35 characters long, so 10000 brackets end
    // at column 10035 and the end of input is reported at 10036. A change to that prefix or to
    // kLevels moves the number.
    const struct {
        const char* what;
        std::string text;
        // Empty: a correct scene.
        std::string error;
    } cases[] = {
        {"an unknown key's value",
         R"({"materials": [], "root": {"children": [{"cad": )" + deep + "}]}}", ""},
        {"objects in an unknown key's value", R"({"materials": [], "root": {}, "x": )" + objects + "}",
         ""},
        {"children", R"({"materials": [], "root": {"children": )" + deep + "}}",
         "scene.json: root.children[0]: expected a node object"},
        {"wire", R"({"materials": [], "root": {"wire": )" + deep + "}}",
         "scene.json: root.wire: expected \"#RRGGBB\" or [r, g, b]"},
        {"materials", R"({"materials": )" + deep + R"(, "root": {}})",
         "scene.json: materials[0]: expected a name"},
        {"the document", deep,
         "scene.json: expected an object with \"materials\" and \"root\""},
        {"never closed", R"({"materials": [], "root": {}, "x": )" + std::string(kLevels, '['),
         "scene.json: line 1, column 10036: syntax error while parsing value - unexpected end of "
         "input; expected '[', '{', or a literal"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RoundTrip result;
        // Reading, writing, comparing and also freeing the scenes happen on the small stack, since
        // they are locals of ReadAndRoundTrip. Only the result comes out, and the thread has been
        // joined before it is looked at.
        RunOnSmallStack([&] { result = ReadAndRoundTrip(c.text); });
        EXPECT_EQ(result.error, c.error);
        // After an expected error there is no scene, and stable would still be false.
        if (!c.error.empty()) continue;
        EXPECT_EQ(result.difference, "");
        EXPECT_TRUE(result.stable);
    }
}

class LargeFile : public ::testing::Test {
protected:
    // Replaces the file at path with before, the given number of spaces, and after. An ASSERT that
    // fails here returns from Write alone, not from the test that called it.
    void Write(const std::string& before, std::size_t blanks, const std::string& after) {
        std::FILE* file = std::fopen(path.c_str(), "wb");
        ASSERT_NE(file, nullptr);
        std::fputs(before.c_str(), file);
        // One mebibyte is written over and over, so that the blanks are never all in memory on
        // this side; the last piece is cut to what is left.
        const std::string chunk(1 << 20, ' ');
        for (std::size_t left = blanks; left > 0;) {
            const std::size_t n = std::min(left, chunk.size());
            std::fwrite(chunk.data(), 1, n, file);
            left -= n;
        }
        std::fputs(after.c_str(), file);
        // fclose flushes what is still buffered, so a write that fails that late shows up here.
        ASSERT_EQ(std::fclose(file), 0);
    }

    // A folder of its own: other runs of this suite may share the temporary folder.
    const support::TempFolder folder;
    // Initialised from folder, which must therefore stay declared before it.
    const std::string path = folder / "blank.json";
};

TEST_F(LargeFile, AHundredMegabytesOfWhitespace) {
    constexpr std::size_t kBlanks = 100u << 20;
    Write("", kBlanks, "");
    scenejson::SceneReadResult read = scenejson::ReadSceneFile(path);
    EXPECT_FALSE(read);
    EXPECT_EQ(read.error.Text(), path + ": line 1, column " + std::to_string(kBlanks + 1) +
                              ": syntax error while parsing value - unexpected end of input; "
                              "expected '[', '{', or a literal");

    // The same blanks inside a document are only blanks.
    Write(R"({"materials": ["Brick"], "root": {"children": [{"name": "Wall",)", kBlanks,
          R"("material": "Brick"}]}})");
    read = scenejson::ReadSceneFile(path);
    ASSERT_TRUE(read) << read.error;
    // The root counts as a node and is number 0, which makes the wall number 1.
    ASSERT_EQ(read.scene->NodeCount(), 2u);
    EXPECT_EQ(read.scene->NodeAt(1).Name(), "Wall");
    // Compares pointers: the node must refer to the library's own entry, not to an equal material
    // elsewhere.
    EXPECT_EQ(read.scene->NodeAt(1).AssignedMtl(), read.scene->Library()[0]);
}

TEST(SceneFileStress, TextThatIsNotUtf8IsAnErrorAtItsPlace) {
    // The bad bytes stand in ordinary literals between raw ones, because a raw string would keep
    // \x80 as four characters. The last case is the reverse: its text is plain ASCII, and only
    // decoding the JSON escape gives the lone surrogate.
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"a lone continuation byte in a name", R"({"materials": [], "root": {"name": "W)"
                                               "\x80"
                                               R"("}})"},
        {"Latin-1 in a material", R"({"materials": ["Wand)"
                                  "\xE4"
                                  R"("], "root": {}})"},
        {"an overlong slash in a key", R"({"materials": [], "root": {")"
                                       "\xC0\xAF"
                                       R"(": 1}})"},
        {"a surrogate in a value", R"({"materials": [], "root": {}, "x": ")"
                                   "\xED\xA0\x80"
                                   R"("})"},
        {"past U+10FFFF in the folder", R"({"materialLibraryDir": ")"
                                        "\xF4\x90\x80\x80"
                                        R"(", "materials": [], "root": {}})"},
        {"a sequence cut short", R"({"materials": [], "root": {"name": ")"
                                 "\xE2\x82"
                                 R"("}})"},
        {"an escaped lone surrogate", R"({"materials": [], "root": {"name": "\ud800"}})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const RoundTrip result = ReadAndRoundTrip(c.text);
        // rfind with position 0 can match only at the start, so this is a prefix test. The column
        // itself is left open.
        EXPECT_EQ(result.error.rfind("scene.json: line 1, column ", 0), 0u) << result.error;
        EXPECT_NE(result.error.find("invalid string"), std::string::npos) << result.error;
    }
}

}  // namespace
