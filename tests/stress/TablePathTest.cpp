// A table path longer than the open dialog's 260-byte buffer can hold is named in an
// error, never taken for a cancelled dialog without a word.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "cli/TranslateCommand.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

TEST(LongTablePath, IsReportedNotTakenForACancel) {
    const support::TempFolder temp;
    const fs::path folder = temp.Path() / std::string(130, 'x') / std::string(130, 'y');
    fs::create_directories(folder);
    const std::string table = (folder / "office.aci").string();
    ASSERT_GE(table.size(), 260u);
    std::ofstream(table, std::ios::binary) << "Brick\t1\n";
    const std::string scene = (folder.parent_path() / "scene.json").string();
    std::ofstream(scene, std::ios::binary)
        << R"({"materials": ["Brick"], "root": {"children": [{"object": "geometry", "wire": "#FC0000"}]}})";

    CLI::App app;
    cli::TranslateCommand translate;
    translate.Register(app);
    std::vector<std::string> args{"--quiet", table, scene, "translate"};
    app.parse(args);
    ::testing::internal::CaptureStderr();
    const int status = translate.Run(std::cout, std::cerr);
    const std::string errors = ::testing::internal::GetCapturedStderr();

    EXPECT_NE(status, 0);
    EXPECT_NE(errors.find(table), std::string::npos) << errors;
}

}  // namespace
