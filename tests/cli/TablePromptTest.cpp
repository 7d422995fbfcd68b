// The path prompt that stands in for the open dialog on a terminal: answers typed or
// pasted the ways people do, and the exact path it looked for when there is no file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include "cli/TerminalWindowSystem.h"
#include "tests/support/TempFolder.h"

namespace {

// The label and its pattern each end in a null, so the text holds nulls inside. An array, not a
// pointer, lets sizeof give its full length.
const char kFilter[] = "ACI Material Table (*.aci)\0*.aci\0";

TEST(TablePrompt, ReadsPastedAndTypedPathsAndSaysWhichPathItLookedFor) {
    support::TempFolder folder;
    folder.Write("office.aci", "Brick\t1\n");
    folder.Write("my table.aci", "Brick\t1\n");
    folder.Write("plain.txt", "Brick\t1\n");
    std::filesystem::create_directory(folder / "home");
    folder.Write("home/own.aci", "Brick\t1\n");
    // Points "~" at the home folder made above, so that "~/own.aci" is home/own.aci whoever runs
    // the test. The 1 replaces a HOME that is already set.
    ASSERT_EQ(setenv("HOME", (folder / "home").c_str(), 1), 0);
    // Ends in a separator, since the cases append bare names to it.
    const std::string f = folder / "";
    const std::string prompt =
        "ACI Material Table (*.aci), in " + folder.Path().string() + "; a name without extension gets .txt (empty to "
        "cancel): ";
    const struct {
        const char* what;
        // Each line answers one prompt. Where a message is expected, a second, empty line cancels
        // the prompt that follows it. The name of 250 letters and ".aci" has 254 bytes, which a
        // file system with names of up to 255 takes, so it is the folder in front that carries the
        // path past 259.
        std::string typed;
        // Relative to the folder; empty for a cancel.
        std::string chosen;
        // What comes between the prompts.
        std::string said;
    } cases[] = {
        {"blanks and a CR around the path", "  office.aci \t\r\n", "office.aci", ""},
        {"double quotes, as a copied path has them", "\"office.aci\"\n", "office.aci", ""},
        {"single quotes around a name with a space", "'my table.aci'\n", "my table.aci", ""},
        {"a home folder", "~/own.aci\n", "home/own.aci", ""},
        {"an absolute path", f + "office.aci\n", "office.aci", ""},
        {"a bare name gets .txt", "plain\n", "plain.txt", ""},
        {"a bare name for an .aci file says so", "office\n\n", "",
         "\"" + f + "office.txt\": file does not exist; a name without extension gets .txt, "
         "and \"" + f + "office.aci\" is there: type its extension\n"},
        {"a quoted path keeps its inner blanks, and the message shows them", "\" office.aci\"\n\n",
         "", "\"" + f + " office.aci\": file does not exist\n"},
        {"only blanks cancel", "   \n", "", ""},
        {"a name longer than the file system takes is asked for again",
         std::string(300, 'n') + "\n\n", "",
         "\"" + f + std::string(300, 'n') + ".txt\": cannot open: File name too long\n"},
        {"so is a path longer than the dialog holds",
         std::string(250, 'p') + ".aci\n\n", "",
         "\"" + f + std::string(250, 'p') + ".aci\": the path is longer than the 259 bytes the "
         "open dialog holds\n"},
    };
    for (const auto& c : cases) {
        std::istringstream in(c.typed);
        std::ostringstream out;
        cli::TerminalSettings settings;
        settings.interactive = true;
        cli::TerminalWindowSystem windows(settings, in, out);
        ui::OpenFileRequest request;
        // The length is given because assigning the bare array would stop at the first null and
        // lose the pattern. The literal's own closing null is left out.
        request.filter.assign(kFilter, sizeof kFilter - 1);
        request.initialDir = folder.Path().string();
        request.flags = ui::kOfnFileMustExist;
        request.defaultExtension = "txt";
        const bool chosen = windows.RunOpenFileDialog(request);
        // A cancel is compared as an empty string, without looking at fileName.
        EXPECT_EQ(chosen ? std::string(request.fileName) : std::string(),
                  c.chosen.empty() ? "" : f + c.chosen)
            << c.what;
        // A message means the answer was refused, so the prompt must appear once more after it.
        const std::string again = c.said.empty() ? "" : prompt;
        EXPECT_EQ(out.str(), prompt + c.said + again) << c.what;
    }
}

}  // namespace
