/*
 * Runs LoadTable and BindMaterials on small table files and compares the filled entries and the
 * message boxes with what each file should cause. A test queues the answers first, then chooses a
 * file and makes the call, because the questions come up while the call runs. The recorded boxes
 * and dialogs and core.table are read afterwards. Binding works on entries that a load has filled,
 * so its test loads first.
 */
#include <string>
#include <vector>

#include "tests/translate/TranslateFixture.h"
#include "ui/WindowSystem.h"

namespace {

using LoadTable = TranslateFixture;

const std::string kErrorsQuestion = " Error(s) reading the file?\nCheck the table data!\nContinue?";

// name -> defined entry, read from the table after LoadTable.
std::vector<std::pair<int, std::string>> Defined(const MaterialTable& table) {
    std::vector<std::pair<int, std::string>> defined;
    for (int i = 0; i < kTableSize; ++i) {
        if (table[i].Defined()) {
            // An entry also stores its own number, which has to equal its place in the table.
            EXPECT_EQ(table[i].index, i);
            defined.emplace_back(i, table[i].name);
        }
    }
    return defined;
}

TEST_F(LoadTable, ReadsEachKindOfLineAsTheRunReadsIt) {
    const std::string longName = std::string(131, 'x');
    // A piece holds at most 131 bytes, and a piece without a TAB counts as one error. M, TAB, 7
    // and 128 spaces fill a piece, so the line feed follows alone and counts. With the TAB at 150
    // the first piece is 131 letters and an error, and the 19 letters left over become the name of
    // entry 3. A name of 131 bytes leaves the TAB to start the next piece, so entry 5 has an empty
    // name.
    const struct {
        const char* what;
        std::string bytes;
        std::vector<std::pair<int, std::string>> defined;
        int readingErrors;
    } cases[] = {
        {"empty file", "", {}, 0},
        {"only empty lines", "\n\n\r\n", {}, 3},
        {"LF and CR LF", "Brick\t1\nGlass\t4\r\n", {{1, "Brick"}, {4, "Glass"}}, 0},
        {"last line without end", "Brick\t1", {{1, "Brick"}}, 0},
        {"spaces stay in the name", " Brick \t 1\n", {{1, " Brick "}}, 0},
        {"empty name", "\t9\n", {{9, ""}}, 0},
        {"text after the number", "Brick\t1\tsouth walls\nGlass\t4 # panes\n",
         {{1, "Brick"}, {4, "Glass"}}, 0},
        {"letters read as 0", "Brick\tred\n", {{0, "Brick"}}, 0},
        {"line without TAB", "Brick 1\nGlass\t4\n", {{4, "Glass"}}, 1},
        {"131 bytes: the line end comes alone", "M\t7" + std::string(128, ' ') + "\n",
         {{7, "M"}}, 1},
        {"130 bytes before CR LF", "Mtl\t2" + std::string(125, ' ') + "\r\n", {{2, "Mtl"}}, 1},
        {"200 bytes, TAB at 150", std::string(150, 'a') + "\t3" + std::string(48, ' ') + "\n",
         {{3, std::string(19, 'a')}}, 1},
        {"a name longer than a piece", longName + "\t5\n", {{5, ""}}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one table, so an entry left from the case before would turn the same
        // number into a duplicate and raise a question.
        core.ResetTable();
        windows.boxes.clear();
        ChooseTable(c.bytes);
        if (c.readingErrors > 0) windows.Answer(ui::kIdYes);
        EXPECT_TRUE(core.LoadTable(nullptr));
        EXPECT_EQ(Defined(core.table), c.defined);
        if (c.readingErrors == 0) {
            EXPECT_TRUE(windows.boxes.empty());
        } else {
            ASSERT_EQ(windows.boxes.size(), 1u);
            EXPECT_EQ(windows.boxes[0].text, std::to_string(c.readingErrors) + kErrorsQuestion);
            EXPECT_EQ(windows.boxes[0].style, ui::kMbYesNo | ui::kMbIconQuestion);
            EXPECT_EQ(windows.boxes[0].caption, "Chromabind");
        }
    }
}

TEST_F(LoadTable, AsksAboutDuplicatesAndInvalidNumbersInFileOrderAndKeepsTheFirst) {
    ChooseTable("Brick\t1\nGlass\t1\nSteel\t256\nWood\t-1\nHuge\t99999999999\n\nStone\t2\n");
    // One Yes for each question: the duplicate, 256, -1, the number held at the int maximum, and
    // last the reading errors, which are counted over the whole file.
    windows.Answer(ui::kIdYes, 5);
    EXPECT_TRUE(core.LoadTable(nullptr));
    EXPECT_EQ(windows.Texts(), (std::vector<std::string>{
                                   "Material index 1 already defined\nContinue?",
                                   "Invalid index 256 specified\nContinue?",
                                   "Invalid index -1 specified\nContinue?",
                                   "Invalid index 2147483647 specified\nContinue?",
                                   "1" + kErrorsQuestion,
                               }));
    // Glass does not replace Brick, and Stone shows that the reading went on after every Yes.
    EXPECT_EQ(Defined(core.table),
              (std::vector<std::pair<int, std::string>>{{1, "Brick"}, {2, "Stone"}}));
}

TEST_F(LoadTable, WithoutVerboseOnlyTheReadingErrorsAreAsked) {
    core.options.verbose = 0;
    ChooseTable("Brick\t1\nGlass\t1\nSteel\t300\nno tab\n");
    windows.Answer(ui::kIdYes);
    EXPECT_TRUE(core.LoadTable(nullptr));
    // The duplicate and the 300 raise no question, and neither adds to the count, which is 1 for
    // the line without a TAB.
    EXPECT_EQ(windows.Texts(), std::vector<std::string>{"1" + kErrorsQuestion});
}

TEST_F(LoadTable, NoStopsTheReadingAndClosesTheFileOnEveryWayOut) {
    const struct {
        const char* what;
        std::string bytes;
        // The errors question comes after the whole file was read.
        bool readToTheEnd;
    } cases[] = {
        {"No at a duplicate", "Brick\t1\nGlass\t1\nStone\t2\n", false},
        {"No at an invalid number", "Brick\t300\nStone\t2\n", false},
        {"No at the reading errors", "\nStone\t2\n", true},
    };
    // Taken once before the loop, so a file left open by one case also fails the cases after it.
    const int filesBefore = OpenFileCount();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        core.ResetTable();
        windows.boxes.clear();
        ChooseTable(c.bytes);
        windows.Answer(ui::kIdNo);
        EXPECT_FALSE(core.LoadTable(nullptr));
        EXPECT_EQ(windows.boxes.size(), 1u);
        // Stone is on the last line, so entry 2 tells how far the reading got. After No at the
        // errors question it is filled although LoadTable returns false.
        EXPECT_EQ(core.table[2].Defined(), c.readToTheEnd);
        EXPECT_EQ(OpenFileCount(), filesBefore);
    }
}

TEST_F(LoadTable, TheSettingIsReadAtEachQuestion) {
    ChooseTable("Brick\t1\nGlass\t1\nSteel\t1\n");
    windows.Answer(ui::kIdYes);
    // Turns verbose off while the first question is up, so the second duplicate, Steel, has to
    // pass unasked.
    windows.onBox = [this](const RecordedBox&) { core.options.verbose = 0; };
    EXPECT_TRUE(core.LoadTable(nullptr));
    EXPECT_EQ(windows.boxes.size(), 1u);
}

TEST_F(LoadTable, OpensTheDialogInTheMaterialLibraryFolderWithTheTableFilter) {
    windows.dialogAnswers.push_back("");
    // The module and the owner get different values, so passing one in place of the other would
    // show.
    core.module = reinterpret_cast<HostModule>(0x1234);
    const HostWindow panel = reinterpret_cast<HostWindow>(0x5678);
    EXPECT_FALSE(core.LoadTable(panel));
    EXPECT_TRUE(windows.boxes.empty()) << "a cancelled dialog ends the run quietly";
    ASSERT_EQ(windows.dialogs.size(), 1u);
    const RecordedDialog& dialog = windows.dialogs[0];
    EXPECT_EQ(dialog.owner, panel);
    EXPECT_EQ(dialog.module, core.module);
    // The description and the pattern each end in a zero byte, 26 + 1 + 5 + 1 = 33. Without the
    // length the string would stop after the description.
    EXPECT_EQ(dialog.filter, std::string("ACI Material Table (*.aci)\0*.aci\0", 33));
    EXPECT_EQ(dialog.filterIndex, 0);
    EXPECT_EQ(dialog.initialDir, folder.string());
    EXPECT_EQ(dialog.flags, ui::kOfnFileMustExist);
    EXPECT_EQ(dialog.defaultExtension, "txt");
    EXPECT_EQ(dialog.fileNameSize, 260u);
    EXPECT_EQ(dialog.fileTitleSize, 260u);
    EXPECT_TRUE(dialog.fileNameStartedEmpty);
}

TEST_F(LoadTable, AFileThatCannotBeOpenedOrReadIsAnError) {
    // A folder opens for reading here, but reading it fails.
    for (const auto& path : {folder / "gone.aci", folder}) {
        SCOPED_TRACE(path);
        windows.boxes.clear();
        windows.dialogAnswers.push_back(path.string());
        EXPECT_FALSE(core.LoadTable(nullptr));
        ASSERT_EQ(windows.boxes.size(), 1u);
        EXPECT_EQ(windows.boxes[0].text, "Error opening file!");
        EXPECT_EQ(windows.boxes[0].style, ui::kMbOk | ui::kMbIconError);
    }
}

using BindMaterials = TranslateFixture;

TEST_F(BindMaterials, BindsByExactNameAndAsksAboutMissingOnes) {
    Mtl* brick = &scene.AddMaterial("Brick");
    scene.AddMaterial("Glass");
    // The number "zero" reads as 0, so Brick stands at entries 1 and 0. The case of glass and the
    // space after Brick leave entries 4 and 5 without a material, the 2 in the question.
    ChooseTable("Brick\t1\nglass\t4\nBrick \t5\nBrick\tzero\n");
    ASSERT_TRUE(core.LoadTable(nullptr));
    windows.Answer(ui::kIdNo);
    EXPECT_FALSE(core.BindMaterials(nullptr));
    EXPECT_EQ(windows.Texts(), std::vector<std::string>{
                                   "2 material(s) in your file are not defined in library!\n"
                                   "Continue?"});
    // Entries are bound before the question is asked, so they keep their materials after a No.
    EXPECT_EQ(core.table[0].material, brick) << "entry 0 is bound too";
    EXPECT_EQ(core.table[1].material, brick);
    EXPECT_TRUE(core.table[4].missing);
    EXPECT_TRUE(core.table[5].missing) << "a trailing space is part of the name";
    EXPECT_FALSE(core.table[1].missing);

    core.options.verbose = 0;
    windows.boxes.clear();
    // Entries 4 and 5 still match nothing, but with verbose off the call succeeds without asking.
    EXPECT_TRUE(core.BindMaterials(nullptr));
    EXPECT_TRUE(windows.boxes.empty());
}

}  // namespace
