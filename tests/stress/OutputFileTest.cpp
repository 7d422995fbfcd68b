// The command's output file when it cannot be written: a clear error, exit status 2,
// and the file that was there before left whole.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "cli/TranslateCommand.h"
#include "scenejson/SceneFile.h"
#include "tests/stress/ScaleScenes.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

// chromabind translate ARGS..., in this process; the exit status.
int RunTranslate(std::vector<std::string> args) {
    CLI::App app;
    cli::TranslateCommand translate;
    translate.Register(app);
    args.insert(args.begin(), "translate");
    std::reverse(args.begin(), args.end());
    app.parse(args);
    return translate.Run(std::cout, std::cerr);
}

class OutputFile : public ::testing::Test {
protected:
    OutputFile() {
        scene::Scene scene;
        const std::string table = scale::AddAciMaterials(scene);
        scale::AddGeometry(scene, scale::Shape::Wide, 20000, scale::PaletteColours(true));
        std::ofstream(folder / "table.aci", std::ios::binary) << table;
        const scenejson::SceneWriteResult written = scenejson::WriteSceneFile(scene, ScenePath());
        EXPECT_TRUE(written) << written.error;
        sceneText = support::ReadBytes(ScenePath());
    }

    std::string ScenePath() const { return (folder / "scene.json").string(); }
    std::string TablePath() const { return (folder / "table.aci").string(); }

    std::vector<std::string> Entries() const { return temp_.Entries(); }

    support::TempFolder temp_;
    const fs::path& folder = temp_.Path();
    std::string sceneText;
};

// A full disk, as this process sees it: writes past a few kilobytes fail.
TEST_F(OutputFile, AFullDiskLeavesTheSceneItWouldReplaceWhole) {
    ::testing::internal::CaptureStderr();
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit limited = saved;
    limited.rlim_cur = 4096;
    setrlimit(RLIMIT_FSIZE, &limited);
    const int status = RunTranslate({ScenePath(), TablePath(), "--output", ScenePath(), "--quiet"});
    setrlimit(RLIMIT_FSIZE, &saved);
    const std::string errors = ::testing::internal::GetCapturedStderr();

    EXPECT_EQ(status, 2);
    EXPECT_EQ(errors, "chromabind: " + ScenePath() + ": cannot write: File too large\n");
    EXPECT_TRUE(support::ReadBytes(ScenePath()) == sceneText);
    EXPECT_EQ(Entries(), (std::vector<std::string>{"scene.json", "table.aci"}));
}

// Root may write anywhere: the child process that runs the command gives that up first.
TEST_F(OutputFile, AFolderThatCannotBeWrittenLeavesTheEarlierFileWhole) {
    const std::string output = (folder / "out.json").string();
    std::ofstream(output, std::ios::binary) << "earlier";
    // The file itself may be written: only the folder stands in the way.
    fs::permissions(output, fs::perms::all & ~fs::perms::owner_exec & ~fs::perms::group_exec & ~fs::perms::others_exec);
    // Readable by the user the child becomes, whatever the umask.
    for (const char* name : {"scene.json", "table.aci"}) {
        fs::permissions(folder / name, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read,
                        fs::perm_options::add);
    }
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                fs::perms::group_exec | fs::perms::others_read |
                                fs::perms::others_exec);
    const std::string expected =
        "chromabind: " + output + ": cannot create a temporary file beside it: Permission denied";
    EXPECT_EXIT(
        {
            if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) std::_Exit(100);
            std::_Exit(RunTranslate({ScenePath(), TablePath(), "--output", output, "--quiet"}));
        },
        ::testing::ExitedWithCode(2), expected);
    EXPECT_EQ(support::ReadBytes(output), "earlier");
    EXPECT_EQ(Entries(), (std::vector<std::string>{"out.json", "scene.json", "table.aci"}));
}

}  // namespace
