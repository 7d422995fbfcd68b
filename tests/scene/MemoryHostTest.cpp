#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "scene/MemoryHost.h"
#include "tests/support/RecordingHost.h"

namespace {

// Does no work. It is there to be passed as the progress callback, and its address shows that the
// log keeps the right one.
unsigned long HOST_CALLBACK Idle(void*) { return 0; }

TEST(MemoryHost, ShowsAProgressDisplayThatNeverCancels) {
    scene::Scene scene;
    scene::MemoryHost host(scene);
    EXPECT_EQ(host.ProgressStart("Updating nodes ...", 1, Idle, nullptr), 1);
    host.ProgressUpdate(50);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(host.GetCancel(), 0);
    host.ProgressEnd();
}

TEST(RecordingHost, RecordsWhatTheProgressDisplayShowed) {
    scene::Scene scene;
    RecordingMemoryHost host(scene);
    // Only the address matters: it shows that the argument is logged as it was passed.
    int argument = 0;
    ASSERT_EQ(host.ProgressStart("Updating nodes ...", 1, Idle, &argument), 1);
    EXPECT_TRUE(host.Progress().showing);
    host.ProgressUpdate(0);
    // A null title must be logged as no title, which hasTitle tells apart from a text.
    host.ProgressUpdate(33, 1, nullptr);
    host.ProgressUpdate(66, 0, "title");
    host.ProgressEnd();

    const ProgressLog& log = host.Progress();
    ASSERT_EQ(log.starts.size(), 1u);
    EXPECT_EQ(log.starts[0].title, "Updating nodes ...");
    EXPECT_EQ(log.starts[0].showBar, 1);
    EXPECT_EQ(log.starts[0].callback, &Idle);
    EXPECT_EQ(log.starts[0].argument, &argument);
    EXPECT_TRUE(log.starts[0].started);
    EXPECT_EQ(log.Percents(), (std::vector<int>{0, 33, 66}));
    EXPECT_FALSE(log.updates[1].hasTitle);
    EXPECT_EQ(log.updates[2].showBar, 0);
    EXPECT_EQ(log.updates[2].title, "title");
    EXPECT_EQ(log.ends, 1);
    EXPECT_FALSE(log.showing);
}

TEST(RecordingHost, CanRefuseToStartTheProgressDisplay) {
    scene::Scene scene;
    RecordingMemoryHost host(scene);
    host.RefuseProgressStart();
    EXPECT_EQ(host.ProgressStart("Updating nodes ...", 1, Idle, nullptr), 0);
    EXPECT_FALSE(host.Progress().showing);
    // A refused start is still logged, but with started false, so a test can see that the display
    // was asked for.
    ASSERT_EQ(host.Progress().starts.size(), 1u);
    EXPECT_FALSE(host.Progress().starts[0].started);
}

TEST(RecordingHost, ReportsACancelAfterTheScriptedNumberOfPolls) {
    scene::Scene scene;
    RecordingMemoryHost host(scene);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(host.GetCancel(), 0) << "unscripted poll " << i;
    // The count begins at this call and not at the first poll: two more polls answer 0, and those
    // after them answer 1.
    host.CancelAfterPolls(2);
    std::vector<int> answers;
    for (int i = 0; i < 4; ++i) answers.push_back(host.GetCancel());
    EXPECT_EQ(answers, (std::vector<int>{0, 0, 1, 1}));
    // The log counts all polls, scripted or not: five before the script and four after it.
    EXPECT_EQ(host.Progress().cancelPolls, 9);

    // With 0 the very next poll reports the cancel.
    host.CancelAfterPolls(0);
    EXPECT_EQ(host.GetCancel(), 1);
}

TEST(RecordingHost, CountsRedrawsAndTheMemoryHostHasNoRolloutPages) {
    scene::Scene scene;
    RecordingMemoryHost host(scene);
    host.ForceCompleteRedraw();
    host.ForceCompleteRedraw(0);
    EXPECT_EQ(host.RedrawCount(), 2);
    // The memory host has no panel to put a page in, so it answers null, and handing that null
    // back to DeleteRollupPage must do no harm.
    EXPECT_EQ(host.AddRollupPage(nullptr, 109, nullptr, "Chromabind"), nullptr);
    host.DeleteRollupPage(nullptr);
}

TEST(MemoryHost, HandsOutTheScenesRootAndLibrary) {
    scene::Scene scene;
    scene.AddMaterial("Brick");
    scene::MemoryHost host(scene);
    EXPECT_EQ(host.GetRootNode(), &scene.Root());
    EXPECT_EQ(host.GetSceneMtls().Count(), 1);
}

TEST(MemoryHost, MaterialLibraryDirectoryResolvesAgainstTheScenesFolder) {
    struct Case {
        std::string folder;
        std::string dir;
        std::string expected;
    };
    // A relative directory is joined to the scene's folder and tidied: "../shared/./libs" under
    // /scenes/a loses a and the dot and gives /scenes/shared/libs. An absolute one stands alone,
    // and with both empty the result is "." and not an empty path.
    const Case cases[] = {
        {"/scenes/a", "matlibs", "/scenes/a/matlibs"},
        {"/scenes/a", "../shared/./libs", "/scenes/shared/libs"},
        {"/scenes/a", "/opt/maps", "/opt/maps"},
        {"/scenes/a", "", "/scenes/a"},
        {"", "matlibs", "matlibs"},
        {"", "", "."},
    };
    for (const Case& c : cases) {
        scene::Scene scene;
        scene.SetFolder(c.folder);
        scene.SetMaterialLibraryDir(c.dir);
        scene::MemoryHost host(scene);
        // As paths: Windows writes its own separators.
        EXPECT_EQ(std::filesystem::path(host.GetDir(APP_MATLIB_DIR)), std::filesystem::path(c.expected))
            << c.folder << " + " << c.dir;
        // A directory other than the material library gives an empty string; EXPECT_STREQ would
        // fail on a null pointer.
        EXPECT_STREQ(host.GetDir(APP_MATLIB_DIR + 1), "");
    }
}

// A host in front of another hands on what it does not record and adds its cancel to
// the other's.
class CancellingHost : public scene::MemoryHost {
public:
    using MemoryHost::MemoryHost;
    int GetCancel() override { return 1; }
    int ProgressStart(const char*, int, ProgressCallback, void*) override { return 0; }
};

TEST(RecordingHost, StandsInFrontOfAnotherHost) {
    scene::Scene scene;
    scene.AddMaterial("Brick");
    CancellingHost behind(scene);
    RecordingHost host(behind);
    EXPECT_EQ(host.GetRootNode(), &scene.Root());
    EXPECT_EQ(host.GetSceneMtls().Count(), 1);
    EXPECT_EQ(host.GetCancel(), 1) << "the cancel of the host behind";
    // The host in front was told to refuse nothing, so the 0 comes from the one behind, and the
    // log has to show it as not started.
    EXPECT_EQ(host.ProgressStart("Updating nodes ...", 1, Idle, nullptr), 0);
    ASSERT_EQ(host.Progress().starts.size(), 1u);
    EXPECT_FALSE(host.Progress().starts[0].started) << "refused by the host behind";
}

// The Windows host puts real rollout pages in by deriving from the memory host.
class PanelHost : public scene::MemoryHost {
public:
    using MemoryHost::MemoryHost;
    HostWindow AddRollupPage(HostModule, int, HostDialogProc, const char*, std::intptr_t,
                             unsigned long, int) override {
        ++pages;
        // The address of the counter serves as a handle that is not null; the test does not look
        // behind it.
        return reinterpret_cast<HostWindow>(&pages);
    }
    int pages = 0;
};

TEST(MemoryHost, RolloutPagesCanBeProvidedByADerivedHost) {
    scene::Scene scene;
    PanelHost panelHost(scene);
    // The call goes through Interface to show that the override is reached virtually. It is also
    // needed for the short call: the override declares no default arguments, so the last three
    // come from Interface.
    Interface& host = panelHost;
    EXPECT_NE(host.AddRollupPage(nullptr, 109, nullptr, "Chromabind"), nullptr);
    EXPECT_EQ(panelHost.pages, 1);
}

}  // namespace
