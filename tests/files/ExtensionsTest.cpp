/*
 * Checks with a table of paths, and with a few direct calls, that a file name's ending is found
 * from its last dot and compared without regard to case.
 */
#include "files/Extensions.h"

#include <gtest/gtest.h>

#include <string_view>

namespace {

TEST(Extensions, AreTheLastDotsOfTheFileNameInAnyCase) {
    const struct {
        std::string_view path;
        // Keeps the dot and the case as written, so "house." gives "." and not an empty text.
        std::string_view extension;
    } cases[] = {
        {"house.json", ".json"}, {"out/House.GLB", ".GLB"}, {"a.b/house", ""},  {"a.b\\house", ""},
        {"house.glb.json", ".json"}, {".profile", ""},      {"dir/.json", ""},  {"house.", "."},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(files::ExtensionOf(c.path), c.extension) << c.path;

    EXPECT_TRUE(files::HasExtension("out/House.GLB", ".glb"));
    EXPECT_TRUE(files::HasExtension("house.json", ".JSON"));
    // The dot takes part in the match: "house.xjson" ends in "json" but not in ".json".
    EXPECT_FALSE(files::HasExtension("house.xjson", ".json"));
    EXPECT_FALSE(files::HasExtension(".json", ".json"));
    // A name that is only its ending still ends in it.
    EXPECT_TRUE(files::EndsInAnyCase(".glb", ".GLB"));
    EXPECT_FALSE(files::EndsInAnyCase("glb", ".glb"));
}

}  // namespace
