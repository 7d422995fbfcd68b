// The host application with a DXF drawing: opened with File > Open, with the table
// beside it, the library file the host was started with or the table the user is asked
// for; translated by the plug-in's panel and exported as glTF with File > Export.
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "scene/Scene.h"
#include "tests/windows/DialogScript.h"
#include "tests/windows/HostFixture.h"
#include "winhost/app/HostScenes.h"
#include "winhost/app/LibraryChoice.h"

namespace {

constexpr int kTranslate = 1032;

// Reads every byte, zeros included, as the exported binary needs. A missing file gives an empty
// string, so the checks on its content fail instead of the reading.
std::string ReadFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

class DrawingHost : public HostFixture {
protected:
    // The drawing and its table get the same base name in one folder, which is how the host finds
    // a table without asking. Tests that need a drawing without one use LoneDrawing.
    void SetUp() override {
        HostFixture::SetUp();
        for (const char* name : {"office.dxf", "office.aci"})
            WriteFile(name, ReadFile(std::string(CHROMABIND_EXAMPLES) + "/" + name));
    }

    std::string Drawing() { return Folder() + "\\office.dxf"; }

    // A drawing with no table of its name beside it: its table is materials.aci.
    std::string LoneDrawing() {
        // The copies go into a subfolder of their own, away from office.aci. There the table is
        // called materials.aci, not plan.aci, so the host doesn't take it by itself and has to
        // ask. The sources are the files that SetUp wrote.
        WriteFile("drawings\\materials.aci", ReadFile(Folder() + "\\office.aci"));
        return WriteFile("drawings\\plan.dxf", ReadFile(Drawing()));
    }

    // Returns when the whole command is over, with every dialog answered, so the caller can look
    // at the script and call TakeOpened straight away.
    void FileOpen() { SendMessageA(Window().Window(), WM_COMMAND, MAKEWPARAM(winhost::kOpenCommand, 0), 0); }
};

// The names come in library order, so comparing the lists also checks the order of the materials.
std::vector<std::string> Names(const scene::Scene& scene) {
    std::vector<std::string> names;
    for (std::size_t i = 0; i < scene.Library().Size(); ++i) names.push_back(scene.Library().At(i).Name());
    return names;
}

TEST_F(DrawingHost, TranslatesADrawingWithTheTableBesideItAndExportsItAsGltf) {
    scenefiles::AnySceneRead read = winhost::OpenHostScene(Drawing());
    ASSERT_TRUE(read) << read.error;
    EXPECT_EQ(read.scene->Library().Size(), 9u) << "the names of office.aci";
    // The size is checked before this line because the move leaves read.scene empty. This overload
    // takes the scene alone, so the document counts as scene.json in the test's folder.
    StartHost(std::move(read.scene));
    ASSERT_TRUE(OpenChromabind());

    DialogScript script;
    script.ChooseFile("office.aci");
    Click(MainRollout(), kTranslate);
    // Nothing left in the script means that the button did ask for a table; without the dialog the
    // choice would still be waiting.
    EXPECT_EQ(script.ActionsLeft(), 0u);
    EXPECT_EQ(MaterialOf("3DFACE 23"), "Concrete");
    EXPECT_EQ(MaterialOf("CIRCLE 7F"), "Water");

    const std::string glb = Folder() + "\\office.glb";
    EXPECT_TRUE(Window().Export(glb));
    const std::string exported = ReadFile(glb);
    // A binary glTF file begins with these four bytes. Its JSON part is stored as plain text, so
    // the node names can be searched for in the raw bytes.
    EXPECT_EQ(exported.substr(0, 4), "glTF");
    // Merged by layer, as the command writes by default: layers are nodes, entities not.
    EXPECT_NE(exported.find("\"name\":\"A-WALL\""), std::string::npos);
    EXPECT_EQ(exported.find("3DFACE 23"), std::string::npos);
    EXPECT_EQ(Window().Status().Text(), "Exported office.glb");

    // The run's report comes first, as it does before a person can pick File > Export.
    Pump();
    DialogScript refusal;
    refusal.Press(IDOK);
    // The ending of the name picks the format, and .obj is not one of those offered. The same
    // sentence has to appear in the box and as the last message.
    EXPECT_FALSE(Window().Export(Folder() + "\\office.obj"));
    ASSERT_EQ(refusal.Shown().size(), 1u);
    EXPECT_NE(refusal.Shown()[0].text.find("\".obj\""), std::string::npos) << refusal.Shown()[0].text;
    EXPECT_EQ(Window().Messages().Lines().back(), refusal.Shown()[0].text);
    EXPECT_EQ(Window().Status().Text(), "Exporting office.obj failed");
}

TEST_F(DrawingHost, FileOpenOffersDrawingsAndHandsTheReadDrawingOn) {
    // An empty, unchanged scene: the window needs a document, but File > Open must not start with
    // the question about unsaved changes.
    StartHost(R"({"materials": [], "root": {"children": []}})");
    DialogScript script;
    script.ChooseFile(Drawing());
    FileOpen();
    ASSERT_EQ(script.Shown().size(), 1u) << "the table beside it is taken without asking";
    EXPECT_EQ(script.Shown()[0].fileType, "Scenes and drawings (*.json;*.dxf)");

    // The window doesn't show the new file itself. It hands over what it has read, and a new host
    // is started from that.
    const winhost::HostOpened opened = Window().TakeOpened();
    ASSERT_TRUE(opened.read);
    EXPECT_EQ(opened.path, Drawing());
    // The expected notes start with the skipped line and go on with the reader's own, in their
    // order. The first is "office.dxf: 2 texts skipped".
    std::vector<std::string> said = {"office.dxf: " + opened.read.skipped};
    for (const std::string& note : opened.read.notes) said.push_back("office.dxf: " + note);
    EXPECT_EQ(opened.read.skipped, "2 texts skipped");
    EXPECT_EQ(opened.notes, said) << "what the reader said, each line with the file's name";
    EXPECT_NE(opened.read.scene->FindNode("3DFACE 23"), nullptr);
    EXPECT_EQ(opened.read.scene->Library().Size(), 9u);
    EXPECT_EQ(winhost::SavePathFor(opened.path), Folder() + "\\office.json") << "the drawing is never overwritten";
}

TEST_F(DrawingHost, FileOpenOfADrawingWithoutItsTableAsksForItUntilATableIsPicked) {
    StartHost(R"({"materials": [], "root": {"children": []}})");
    const std::string drawing = LoneDrawing();
    DialogScript script;
    // The four actions answer four dialogs in turn: the file to open, the table, the error box
    // about the wrong table, and the table once more.
    script.ChooseFile(drawing)
        .ChooseFile("plan.dxf")  // the drawing itself, which is no table
        .Press(IDOK)
        .ChooseFile("materials.aci");  // a bare name: looked for where the dialog started
    FileOpen();
    ASSERT_EQ(script.Shown().size(), 4u);
    const ShownDialog& asked = script.Shown()[1];
    EXPECT_EQ(asked.caption, "Materials for plan.dxf: pick its ACI Material Table");
    EXPECT_EQ(asked.fileType, "ACI Material Tables (*.aci)");
    EXPECT_NE(script.Shown()[2].text.find("plan.dxf: no material names"), std::string::npos)
        << script.Shown()[2].text;
    EXPECT_EQ(script.Shown()[3].caption, asked.caption) << "asked again after the refusal";

    winhost::HostOpened opened = Window().TakeOpened();
    ASSERT_TRUE(opened.read);
    EXPECT_EQ(opened.read.scene->Library().Size(), 9u) << "the names of materials.aci";
    // The result goes on to a new window, whose status counts the materials. That shows the chosen
    // table is part of what was opened.
    StartHost(std::move(opened));
    EXPECT_NE(Window().Status().Text().find("9 materials"), std::string::npos) << Window().Status().Text();
}

// File > Open's own dialog has moved the current folder to the drawing's by then; a drawing
// given on the command line is asked for wherever the host was started.
TEST_F(DrawingHost, TheQuestionAtTheStartLooksInTheDrawingsFolderWhereverTheHostRuns) {
    const std::string drawing = LoneDrawing();
    char started[MAX_PATH] = {};
    GetCurrentDirectoryA(MAX_PATH, started);
    // This folder holds office.aci but no materials.aci, which lies in the drawings subfolder. The
    // bare name given below is found only if the dialog starts where the drawing is.
    SetCurrentDirectoryA(Folder().c_str());
    winhost::HostOpened opened = winhost::OpenForHost(drawing, {});
    EXPECT_TRUE(opened.awaitsLibrary);
    DialogScript script;
    script.ChooseFile("materials.aci");
    // Works without an owner window, as none exists yet at the start. The chosen table completes
    // opened in place, so the scene is checked in the same object.
    winhost::ChooseDrawingLibrary(nullptr, opened);
    // Put back before the first ASSERT, so that a failure there can't leave the process in a
    // folder that TearDown is about to remove.
    SetCurrentDirectoryA(started);
    EXPECT_EQ(script.Shown().size(), 1u);
    ASSERT_TRUE(opened.read);
    EXPECT_EQ(opened.read.scene->Library().Size(), 9u);
}

TEST_F(DrawingHost, ADrawingWhoseTableIsNotChosenOpensWithoutMaterialsAndSaysSo) {
    StartHost(R"({"materials": [], "root": {"children": []}})");
    DialogScript script;
    // The first action opens the drawing, the second cancels the question about its table.
    // Cancelling gives up the materials, not the drawing.
    script.ChooseFile(LoneDrawing()).Press(IDCANCEL);
    FileOpen();
    ASSERT_EQ(script.Shown().size(), 2u);

    winhost::HostOpened opened = Window().TakeOpened();
    ASSERT_TRUE(opened.read) << "cancelled is opened all the same";
    EXPECT_EQ(opened.read.scene->Library().Size(), 0u);
    StartHost(std::move(opened));
    EXPECT_EQ(Window().Status().Text(), "plan.dxf opened without materials: no table was chosen");
}

TEST_F(DrawingHost, FileOpenGivesADrawingTheLibraryFileTheHostWasStartedWith) {
    StartHost(R"({"materials": [], "root": {"children": []}})");
    // Set before File > Open, since the library file takes the place of the question. Its two
    // entries have different forms, a bare name and an object with a colour, and both must become
    // materials.
    Window().UseMaterials(WriteFile("lib.json", R"(["Brick", {"name": "Glass", "color": "#88CCEE"}])"));
    DialogScript script;
    script.ChooseFile(LoneDrawing());
    FileOpen();
    EXPECT_EQ(script.Shown().size(), 1u) << "no table is asked for";

    const winhost::HostOpened opened = Window().TakeOpened();
    ASSERT_TRUE(opened.read);
    EXPECT_EQ(Names(*opened.read.scene), (std::vector<std::string>{"Brick", "Glass"}));
}

TEST_F(DrawingHost, ADrawingThatCannotBeReadIsReportedAndNothingIsOpened) {
    StartHost(R"({"materials": [], "root": {"children": []}})");
    WriteFile("broken.dxf", "0\nSECTION\n2\nENTITIES\n0\n3DFACE\n10\nnot a number\n");
    DialogScript script;
    script.Press(IDOK);
    EXPECT_FALSE(Window().OpenFile(Folder() + "\\broken.dxf"));
    ASSERT_EQ(script.Shown().size(), 1u);
    EXPECT_NE(script.Shown()[0].text.find("broken.dxf: line 8"), std::string::npos)
        << script.Shown()[0].text;
    EXPECT_FALSE(Window().TakeOpened().read);
}

// The layer 壁 in Shift JIS: the host reads it with the system's own tables.
TEST_F(DrawingHost, NamesInADoubleByteCodePageAreReadWithTheSystemsTables) {
    WriteFile("kabe.aci", "Brick\t1\n");
    // $DWGCODEPAGE names the code page, and the layer after group code 8 is the two bytes 95 C7 in
    // it. The node is looked up under the same character in UTF-8, the three bytes E5 A3 81, so a
    // name passed on unconverted would not be found.
    const std::string drawing = WriteFile(
        "kabe.dxf",
        "0\nSECTION\n2\nHEADER\n9\n$DWGCODEPAGE\n3\nANSI_932\n0\nENDSEC\n"
        "0\nSECTION\n2\nENTITIES\n0\n3DFACE\n5\nG1\n8\n\x95\xC7\n62\n1\n"
        "10\n0\n20\n0\n30\n0\n11\n1\n21\n0\n31\n0\n12\n1\n22\n1\n32\n0\n0\nENDSEC\n0\nEOF\n");
    scenefiles::AnySceneRead read = winhost::OpenHostScene(drawing);
    ASSERT_TRUE(read) << read.error.Text();
    EXPECT_NE(read.scene->FindNode("\xE5\xA3\x81"), nullptr) << "the layer 壁";
}

}  // namespace
