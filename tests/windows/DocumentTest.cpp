// The scene as a document in the host window: the modified mark in the title, the Edit
// menu's labels, the question before the window closes, File > Save As.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/Hold.h"
#include "host/Mtl.h"
#include "scenejson/SceneFile.h"
#include "tests/windows/DialogScript.h"
#include "tests/windows/HostFixture.h"

namespace {

// Wall starts without a material. An empty name read back from the file therefore means that no
// change has reached it yet.
const char kScene[] = R"({
  "materials": ["Brick", "Glass"],
  "root": {"children": [{"name": "Wall", "object": "geometry", "wire": "#FC0000"}]}
})";

class Document : public HostFixture {
protected:
    // Each test starts with an unmodified scene.json in an open window. Tests that loop over cases
    // call StartHost again, which rewrites the file and replaces the window.
    void SetUp() override {
        HostFixture::SetUp();
        StartHost(kScene);
    }

    std::string Title() {
        char text[256] = {};
        GetWindowTextA(Window().Window(), text, sizeof text);
        return text;
    }

    // A run as a plug-in makes one: the wall's material changed in one undo step, with
    // the progress display up meanwhile unless the plug-in shows none.
    void ChangeWall(const char* material, const char* label, bool withProgress = true) {
        scene::MaterialLibrary& library = CurrentScene().Library();
        theHold.Begin();
        // The progress display opens and closes inside the hold, so when it ends the step is not
        // yet accepted. Pump runs after both, and the window catches up with the finished step
        // there.
        if (withProgress) Window().Host().ProgressStart("Changing", 1, nullptr, nullptr);
        CurrentScene().FindNode("Wall")->SetMtl(library[library.FindMtlByName(material)]);
        if (withProgress) Window().Host().ProgressEnd();
        theHold.Accept(label);
        Pump();
    }

    void Command(int command) {
        SendMessageA(Window().Window(), WM_COMMAND, command, 0);
        Pump();
    }

    // The Edit menu's two items as the menu shows them when it opens.
    std::vector<std::string> EditItems() {
        // Position 1 is the second menu of the bar, as positions count from 0. Sending
        // WM_INITMENUPOPUP stands in for the user opening it: the labels are brought up to date at
        // that moment, and reading them without it could give old ones.
        HMENU edit = GetSubMenu(GetMenu(Window().Window()), 1);
        SendMessageA(Window().Window(), WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(edit), 1);
        std::vector<std::string> items;
        for (UINT id : {winhost::kUndoCommand, winhost::kRedoCommand}) {
            char text[128] = {};
            GetMenuStringA(edit, id, text, sizeof text, MF_BYCOMMAND);
            // For an item that doesn't exist GetMenuState returns -1, which has the grayed bit set
            // as well. A missing item would thus show up as " (grayed)" with no label.
            const bool grayed = GetMenuState(edit, id, MF_BYCOMMAND) & MF_GRAYED;
            items.push_back(std::string(text) + (grayed ? " (grayed)" : ""));
        }
        return items;
    }

    // Reads the file afresh, apart from the scene in the window. There are three kinds of result:
    // the reader's error in angle brackets, an empty string for a wall without a material, or the
    // material's name. The brackets keep an error from passing for either of the others.
    std::string SavedMaterialOfWall(const std::string& path) {
        scenejson::SceneReadResult saved = scenejson::ReadSceneFile(path);
        if (!saved) return "<" + saved.error.Text() + ">";
        Mtl* material = saved.scene->FindNode("Wall")->AssignedMtl();
        return material ? material->GetName() : "";
    }
};

TEST_F(Document, TitleMarksChangesUntilTheyAreSavedOrUndone) {
    const std::string clean = "Chromabind host - scene.json";
    const std::string marked = clean + " *";
    EXPECT_EQ(Title(), clean);
    ChangeWall("Brick", "Chromabind");
    EXPECT_EQ(Title(), marked);
    // The wall is back to having no material, just as in the file, so the mark goes although a
    // step was made.
    Command(winhost::kUndoCommand);
    EXPECT_EQ(Title(), clean);
    Command(winhost::kRedoCommand);
    EXPECT_EQ(Title(), marked);
    Command(winhost::kSaveCommand);
    EXPECT_EQ(Title(), clean);
    EXPECT_EQ(SavedMaterialOfWall(Folder() + "\\scene.json"), "Brick");
    // Undone past the save, the scene differs from its file again; a new step from
    // there can never lead back to it.
    Command(winhost::kUndoCommand);
    EXPECT_EQ(Title(), marked);
    ChangeWall("Glass", "Other");
    // The new step has displaced the redo of "Brick", the saved state. This undo leads to the wall
    // without a material while the file says Brick, so the mark must stay.
    Command(winhost::kUndoCommand);
    EXPECT_EQ(Title(), marked);
}

TEST_F(Document, AStepTheHostWasNotToldOfStillCountsAsAChange) {
    const std::string marked = "Chromabind host - scene.json *";
    ChangeWall("Brick", "Chromabind");
    Command(winhost::kSaveCommand);
    Command(winhost::kUndoCommand);
    // No progress display, so no report of the run: only the undo stack shows it.
    ChangeWall("Glass", "Quiet", false);
    // The save was made one step deep, with Brick. The undo went to depth 0, the quiet Glass step
    // took the place of the Brick step, and this undo and redo end at depth 1 again. Comparing
    // depths alone would call the scene saved, so the host must tell the steps themselves apart.
    Command(winhost::kUndoCommand);
    Command(winhost::kRedoCommand);
    EXPECT_EQ(SavedMaterialOfWall(Folder() + "\\scene.json"), "Brick");
    EXPECT_EQ(Title(), marked) << "the wall is Glass, its file says Brick";
    DialogScript script;
    // Cancel keeps the window; the point is only that the question comes at all.
    script.Press(IDCANCEL);
    Command(winhost::kExitCommand);
    EXPECT_EQ(script.Shown().size(), 1u) << "closing asks first";
}

TEST_F(Document, EditMenuNamesTheStepsOfUndoAndRedo) {
    EXPECT_EQ(EditItems(), (std::vector<std::string>{"&Undo\tCtrl+Z (grayed)",
                                                     "&Redo\tCtrl+Y (grayed)"}));
    // The label given to Accept is what the menu shows. It moves from the Undo item to the Redo
    // item when the step is undone, and the item left without a step loses its label and is
    // grayed.
    ChangeWall("Brick", "Chromabind");
    EXPECT_EQ(EditItems(), (std::vector<std::string>{"&Undo Chromabind\tCtrl+Z",
                                                     "&Redo\tCtrl+Y (grayed)"}));
    Command(winhost::kUndoCommand);
    EXPECT_EQ(EditItems(), (std::vector<std::string>{"&Undo\tCtrl+Z (grayed)",
                                                     "&Redo Chromabind\tCtrl+Y"}));
    EXPECT_EQ(Window().Status().Text(), "Undone: Chromabind");
    Command(winhost::kRedoCommand);
    EXPECT_EQ(Window().Status().Text(), "Redone: Chromabind");
}

TEST_F(Document, ExitWithUnsavedChangesAsksYesNoOrCancel) {
    const struct {
        int answer;
        bool closes;
        // The third value is the wall's material in the file afterwards. Only Yes writes it;
        // Cancel and No both leave the file without one, and differ in whether the window closes.
        const char* saved;
    } cases[] = {{IDCANCEL, false, ""}, {IDNO, true, ""}, {IDYES, true, "Brick"}};
    for (const auto& answer : cases) {
        SCOPED_TRACE("answer " + std::to_string(answer.answer));
        // No and Yes destroy the window, so every case needs a new one. This also puts back the
        // file, which otherwise could carry a result over from an earlier case.
        StartHost(kScene);
        ChangeWall("Brick", "Chromabind");
        DialogScript script;
        script.Press(answer.answer);
        Command(winhost::kExitCommand);

        ASSERT_EQ(script.Shown().size(), 1u);
        const ShownDialog& box = script.Shown()[0];
        EXPECT_EQ(box.caption, "Chromabind host");
        EXPECT_EQ(box.text, "Save the changes to scene.json?");
        EXPECT_EQ(box.icon, BoxIcon::Question);
        // These are the ids 2, 6 and 7, compared in this order.
        EXPECT_EQ(box.buttons, (std::vector<int>{IDCANCEL, IDYES, IDNO}));
        // The MainWindow object outlives its window: once closed, its handle is null, and it can
        // still be asked for it.
        EXPECT_EQ(Window().Window() == nullptr, answer.closes);
        EXPECT_EQ(SavedMaterialOfWall(Folder() + "\\scene.json"), answer.saved);
    }
}

TEST_F(Document, ExitWithoutChangesAsksNothing) {
    DialogScript script;
    Command(winhost::kExitCommand);
    EXPECT_TRUE(script.Shown().empty());
    EXPECT_EQ(Window().Window(), nullptr);
}

TEST_F(Document, SaveAsWritesTheChosenFileWhichSaveThenKeepsWriting) {
    ChangeWall("Brick", "Chromabind");
    // After Save As the document belongs to this file. The title and later saves follow it, while
    // scene.json keeps the content it was opened with, hence the empty name expected from it
    // twice.
    const std::string copy = Folder() + "\\copy.json";
    DialogScript script;
    script.ChooseFile(copy);
    Command(winhost::kSaveAsCommand);

    ASSERT_EQ(script.Shown().size(), 1u);
    EXPECT_EQ(script.Shown()[0].caption, "Save Scene As");
    EXPECT_EQ(SavedMaterialOfWall(copy), "Brick");
    EXPECT_EQ(SavedMaterialOfWall(Folder() + "\\scene.json"), "");
    EXPECT_EQ(Title(), "Chromabind host - copy.json");
    EXPECT_EQ(Window().Status().Text(), "Saved as copy.json");

    // A second, different material shows that the plain save reaches the copy: Brick is there
    // already, so only Glass can prove a new write.
    ChangeWall("Glass", "Chromabind");
    Command(winhost::kSaveCommand);
    EXPECT_EQ(SavedMaterialOfWall(copy), "Glass");
    EXPECT_EQ(SavedMaterialOfWall(Folder() + "\\scene.json"), "");
}

// A save that fails says why in its box and in the messages, which keep it after the box
// is gone; the status names the file. The close question's Yes saves the same way, and the
// window stays.
TEST_F(Document, AFailedSaveIsInTheMessagesAndTheStatusNamesTheFile) {
    const struct {
        const char* how;
        int command;
        std::vector<int> answers;
    } cases[] = {{"File > Save", winhost::kSaveCommand, {IDOK}},
                 {"Exit, Yes to saving", winhost::kExitCommand, {IDYES, IDOK}}};
    for (const auto& attempt : cases) {
        SCOPED_TRACE(attempt.how);
        StartHost(kScene);
        ChangeWall("Brick", "Chromabind");
        const std::string file = Folder() + "\\scene.json";
        // The read-only attribute makes the write fail. It can be set only after StartHost, which
        // has to write the same file.
        ASSERT_TRUE(SetFileAttributesA(file.c_str(), FILE_ATTRIBUTE_READONLY));
        DialogScript script;
        for (int answer : attempt.answers) script.Press(answer);
        Command(attempt.command);
        // Cleared before the first ASSERT, which would leave the test at once. A file still
        // read-only would make the next case's StartHost fail to write it.
        SetFileAttributesA(file.c_str(), FILE_ATTRIBUTE_NORMAL);

        ASSERT_EQ(script.Shown().size(), attempt.answers.size());
        const ShownDialog& box = script.Shown().back();
        EXPECT_EQ(box.icon, BoxIcon::Error);
        EXPECT_NE(box.text.find("scene.json"), std::string::npos) << box.text;
        ASSERT_NE(Window().Window(), nullptr) << "the window stays with its unsaved changes";
        // After the run's summary.
        EXPECT_EQ(Window().Messages().Lines().back(), box.text);
        // One note is the summary of the run in ChangeWall, the other the failed save. The count
        // would be different if the error were reported twice.
        EXPECT_EQ(Window().Messages().CountText(), "2 notes");
        EXPECT_EQ(Window().Status().Text(), "Saving scene.json failed");
        EXPECT_EQ(Title(), "Chromabind host - scene.json *");
        EXPECT_EQ(SavedMaterialOfWall(file), "");
    }
}

TEST_F(Document, CancelledSaveAsChangesNothing) {
    ChangeWall("Brick", "Chromabind");
    DialogScript script;
    script.Press(IDCANCEL);
    Command(winhost::kSaveAsCommand);
    EXPECT_EQ(script.Shown().size(), 1u);
    // Both parts count: the name is still the old file's and the mark is still there.
    EXPECT_EQ(Title(), "Chromabind host - scene.json *");
}

}  // namespace
