// How the host application loads plug-in libraries and lists their utilities.
#include <windows.h>

#include <gtest/gtest.h>

#include "tests/windows/PluginFile.h"
#include "winhost/app/PluginLoader.h"

namespace {

// Loads libraries through the host's own loader, which gives back a plug-in object or fills in an
// error text. One test reads the description and the utility list of the real plug-in, the other
// checks the refusals.
TEST(PluginLoader, ListsThePublicUtilityUnderItsCategory) {
    std::string error;
    auto plugin = winhost::PluginLibrary::Load(PluginPath(), error);
    ASSERT_TRUE(plugin) << error;
    EXPECT_EQ(plugin->Description(), "Chromabind Utility Plugin (vos)");
    ASSERT_EQ(plugin->Utilities().size(), 1u);
    EXPECT_EQ(plugin->Utilities()[0].category, "Vostrel Utilities");
    EXPECT_EQ(plugin->Utilities()[0].name, "Chromabind");
}

TEST(PluginLoader, RefusesWhatIsNotAPluginWithAReason) {
    // Error 126 is the system's code for a module not found; the second path fails for a different
    // reason, being a library of another kind.
    const struct {
        std::string path;
        const char* reason;
    } cases[] = {{BesideTestProgram("no-such-plugin.dlu"), "cannot be loaded (error 126)"},
                 {BesideTestProgram("HostCore.dll"), "not a plug-in"}};
    for (const auto& library : cases) {
        std::string error;
        EXPECT_FALSE(winhost::PluginLibrary::Load(library.path, error)) << library.path;
        EXPECT_NE(error.find(library.reason), std::string::npos) << error;
    }
}

}  // namespace
