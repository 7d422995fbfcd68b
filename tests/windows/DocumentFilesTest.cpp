// Where the host keeps a document: full paths whatever the current folder does, file
// dialogs that start in the document's folder, a scene file beside a drawing replaced only
// when the user says so, and the question about changes before File > Open picks another.
#include <windows.h>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "host/Hold.h"
#include "scene/Scene.h"
#include "tests/windows/DialogScript.h"
#include "tests/windows/HostFixture.h"
#include "winhost/app/HostScenes.h"

namespace {

// Wall has a wire colour but no material, so each test assigns one itself before it has anything
// to save.
const char kScene[] = R"({
  "materials": ["Brick", "Glass"],
  "root": {"children": [{"name": "Wall", "object": "geometry", "wire": "#FC0000"}]}
})";

// Binary mode matters here: text mode would turn CR LF into LF, and a byte comparison could no
// longer see a changed line end. A file that can't be opened gives an empty string, not an error.
std::string ReadFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

// The current folder for the life of the object, as the dialogs of a plug-in move it.
class CurrentFolder {
public:
    // The old folder has to be read before the new one is set, since the destructor goes back to
    // it. The current folder belongs to the whole process, so every relative path resolves
    // differently while the object lives.
    explicit CurrentFolder(const std::string& folder) {
        GetCurrentDirectoryA(MAX_PATH, before_);
        SetCurrentDirectoryA(folder.c_str());
    }
    ~CurrentFolder() { SetCurrentDirectoryA(before_); }
    // A copy would set the folder back a second time, at the end of its own life.
    CurrentFolder(const CurrentFolder&) = delete;
    CurrentFolder& operator=(const CurrentFolder&) = delete;

private:
    char before_[MAX_PATH] = {};
};

class DocumentFiles : public HostFixture {
protected:
    // The scene or drawing opened by its name alone, from inside its folder, as
    // "chromabind-host.exe scene.json" opens it.
    void OpenByName(const std::string& name) {
        // Declared outside the block, so that what was opened outlives the temporary folder
        // change. By the time StartHost runs, the current folder is the old one again, and a path
        // kept as the bare name would no longer lead to the file.
        winhost::HostOpened opened;
        {
            CurrentFolder inside(Folder());
            opened = winhost::OpenForHost(name, {});
        }
        ASSERT_TRUE(opened.read) << opened.read.error;
        StartHost(std::move(opened));
    }

    void ChangeWall(const char* material) {
        scene::MaterialLibrary& library = CurrentScene().Library();
        // Begin and Accept enclose the assignment, which makes it one undo step and so a change
        // that the document has to save.
        theHold.Begin();
        CurrentScene().FindNode("Wall")->SetMtl(library[library.FindMtlByName(material)]);
        theHold.Accept("Chromabind");
        Pump();
    }

    // SendMessageA returns only when the command is done, with any modal dialog it opened. A
    // DialogScript must therefore have its answers queued before this is called. Pump then handles
    // what the command left in the message queue.
    void Command(int command) {
        SendMessageA(Window().Window(), WM_COMMAND, command, 0);
        Pump();
    }

    std::string Title() {
        char text[256] = {};
        GetWindowTextA(Window().Window(), text, sizeof text);
        return text;
    }
};

TEST_F(DocumentFiles, SaveWritesTheOpenedFileAfterTheCurrentFolderMoved) {
    WriteFile("scene.json", kScene);
    OpenByName("scene.json");
    EXPECT_EQ(Window().Document().Path(), Folder() + "\\scene.json");
    ChangeWall("Brick");
    // A decoy of the same name: a save that resolved the bare "scene.json" now would land here and
    // overwrite this text.
    WriteFile("elsewhere\\scene.json", "not to be touched");
    // Destroyed at the end of the test body, before TearDown, because Windows won't remove a
    // folder that is a process's current one.
    CurrentFolder moved(Folder() + "\\elsewhere");
    Command(winhost::kSaveCommand);
    EXPECT_NE(ReadFile(Folder() + "\\scene.json").find("\"Brick\""), std::string::npos);
    EXPECT_EQ(ReadFile(Folder() + "\\elsewhere\\scene.json"), "not to be touched");
    EXPECT_EQ(Window().Status().Text(), "Saved scene.json");
}

TEST_F(DocumentFiles, EveryFileDialogStartsInTheDocumentsFolder) {
    WriteFile("scene.json", kScene);
    OpenByName("scene.json");
    WriteFile("elsewhere\\other.json", kScene);
    CurrentFolder moved(Folder() + "\\elsewhere");
    // Each dialog is cancelled, so the document stays as it was for the next command. A new script
    // for each round keeps the count of shown dialogs at one.
    for (int command : {winhost::kOpenCommand, winhost::kSaveAsCommand, winhost::kExportCommand}) {
        DialogScript script;
        script.Press(IDCANCEL);
        Command(command);
        ASSERT_EQ(script.Shown().size(), 1u) << "command " << command;
        EXPECT_EQ(script.Shown()[0].folder, Folder()) << script.Shown()[0].caption;
    }
}

// As the command writes it: the file's own bytes, CR LF and all, with the changed
// material put in; and again at the next save, from what the first one wrote.
TEST_F(DocumentFiles, SaveKeepsTheFilesBytesButForTheChangedMaterials) {
    // The text is full of things that a save from parsed values would alter: the extra spaces
    // after "Door", one colour as an array beside one in hex, an unknown key, and 1e400, which is
    // too large for a double.
    const std::string crlf =
        "{\r\n  \"materials\": [\"Brick\", \"Glass\"],\r\n  \"root\": {\"children\": [\r\n"
        "    {\"name\": \"Wall\", \"object\": \"geometry\", \"wire\": \"#FC0000\"},\r\n"
        "    {\"name\": \"Door\",   \"wire\": [252, 0, 0], \"material\": null, \"x-note\": 1e400}\r\n"
        "  ]}\r\n}\r\n";
    const std::string path = WriteFile("scene.json", crlf);
    OpenByName("scene.json");
    const struct {
        const char* material;
        const char* wallLine;
    } saves[] = {
        {"Brick", "    {\"name\": \"Wall\", \"object\": \"geometry\", \"wire\": \"#FC0000\", \"material\": \"Brick\"},\r\n"},
        {"Glass", "    {\"name\": \"Wall\", \"object\": \"geometry\", \"wire\": \"#FC0000\", \"material\": \"Glass\"},\r\n"},
    };
    // Both saves go through the same open document. The second must swap "Brick" for "Glass" in
    // the key that the first one added, not add another, and must find its place in the text as
    // the first save left it.
    for (const auto& save : saves) {
        SCOPED_TRACE(save.material);
        ChangeWall(save.material);
        Command(winhost::kSaveCommand);
        std::string expected = crlf;
        const std::string wall = "    {\"name\": \"Wall\", \"object\": \"geometry\", \"wire\": \"#FC0000\"},\r\n";
        // The expected text is made from the original each time, because after either save just
        // the Wall line differs from it. The line must occur in crlf exactly as written, since
        // replace throws when find returns npos.
        expected.replace(expected.find(wall), wall.size(), save.wallLine);
        EXPECT_EQ(ReadFile(path), expected);
    }
}

class DrawingDocument : public DocumentFiles {
protected:
    // The base class comes first because it makes the folder. Both files must be there before the
    // drawing is opened: with plan.aci beside plan.dxf, the materials are found by name. The one
    // accepted step at the end leaves the document modified.
    void SetUp() override {
        DocumentFiles::SetUp();
        WriteFile("plan.dxf", ReadFile(std::string(CHROMABIND_EXAMPLES) + "/office.dxf"));
        WriteFile("plan.aci", ReadFile(std::string(CHROMABIND_EXAMPLES) + "/office.aci"));
        OpenByName("plan.dxf");
        theHold.Begin();
        CurrentScene().FindNode("3DFACE 23")->SetMtl(CurrentScene().Library()[0]);
        theHold.Accept("Chromabind");
        Pump();
    }
    // A drawing is saved as a scene of the same base name, so plan.dxf goes to plan.json.
    std::string SceneBeside() { return Folder() + "\\plan.json"; }
};

TEST_F(DrawingDocument, SaveAsksBeforeItReplacesASceneFileItDidNotWrite) {
    WriteFile("plan.json", "someone else's");
    {
        // Each script has a block of its own, so the dialogs of one save are not counted with
        // those of the next.
        DialogScript script;
        script.Press(IDNO);
        Command(winhost::kSaveCommand);
        ASSERT_EQ(script.Shown().size(), 1u);
        EXPECT_EQ(script.Shown()[0].text, "plan.json exists: replace it?");
        EXPECT_EQ(ReadFile(SceneBeside()), "someone else's");
        EXPECT_EQ(Window().Status().Text(), "Nothing saved; File > Save As saves under another name");
    }
    {
        DialogScript script;
        script.Press(IDYES);
        Command(winhost::kSaveCommand);
        EXPECT_EQ(script.Shown().size(), 1u);
        EXPECT_NE(ReadFile(SceneBeside()).find("3DFACE 23"), std::string::npos);
        // After the Yes the title names plan.json instead of the drawing, and has no modified
        // mark.
        EXPECT_EQ(Title(), "Chromabind host - plan.json");
    }
    // The file is the document's own now.
    DialogScript none;
    Command(winhost::kSaveCommand);
    EXPECT_TRUE(none.Shown().empty());
}

// The counterpart of the test above: with no plan.json in the folder there is nothing to replace,
// so the first save goes straight through.
TEST_F(DrawingDocument, TheFirstSaveOfADrawingWithNothingBesideItAsksNothing) {
    DialogScript none;
    Command(winhost::kSaveCommand);
    EXPECT_TRUE(none.Shown().empty());
    EXPECT_NE(ReadFile(SceneBeside()).find("3DFACE 23"), std::string::npos);
    EXPECT_EQ(Window().Status().Text(), "Saved plan.json");
}

// Each answer to the first question, and what may come after it.
TEST_F(DrawingDocument, OpenAsksAboutTheOpenDocumentsChangesBeforeAnythingElse) {
    // A folder without any table, so that opening this drawing has to bring up the third dialog,
    // the one that asks for its materials.
    WriteFile("lone\\other.dxf", ReadFile(Folder() + "\\plan.dxf"));
    const struct {
        int answer;
        std::vector<std::string> captions;
        bool opened;
    } cases[] = {
        {IDCANCEL, {"Chromabind host"}, false},
        {IDNO,
         {"Chromabind host", "Open Scene", "Materials for other.dxf: pick its ACI Material Table"},
         true},
    };
    // Cancel is tried first because it leaves the changed document as it was, and the second round
    // can be asked the same question. The same three actions are queued both times; the captions
    // show how far the command got, one dialog for Cancel and three for No.
    for (const auto& answer : cases) {
        SCOPED_TRACE("answer " + std::to_string(answer.answer));
        DialogScript script;
        script.Press(answer.answer)
            .ChooseFile(Folder() + "\\lone\\other.dxf")
            .ChooseFile(Folder() + "\\plan.aci");
        Command(winhost::kOpenCommand);
        std::vector<std::string> captions;
        for (const ShownDialog& shown : script.Shown()) captions.push_back(shown.caption);
        EXPECT_EQ(captions, answer.captions);
        ASSERT_FALSE(script.Shown().empty());
        EXPECT_EQ(script.Shown()[0].text, "Save the changes to plan.dxf in plan.json?");
        // Without an opened file, TakeOpened gives a result whose scene is null.
        EXPECT_EQ(Window().TakeOpened().read.scene != nullptr, answer.opened);
    }
}

}  // namespace
