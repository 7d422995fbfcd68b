// The host application with a DXF drawing: opened with File > Open, translated by the
// plug-in's panel with the table beside it, and exported as glTF with File > Export.
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "scene/Scene.h"
#include "tests/windows/DialogScript.h"
#include "tests/windows/HostFixture.h"
#include "winhost/app/HostScenes.h"

namespace {

constexpr int kTranslate = 1032;

std::string ReadFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

class DrawingHost : public HostFixture {
protected:
    void SetUp() override {
        HostFixture::SetUp();
        for (const char* name : {"office.dxf", "office.aci"})
            WriteFile(name, ReadFile(std::string(CHROMABIND_EXAMPLES) + "/" + name));
    }

    std::string Drawing() { return Folder() + "\\office.dxf"; }
};

TEST_F(DrawingHost, TranslatesADrawingWithTheTableBesideItAndExportsItAsGltf) {
    scenefiles::AnySceneRead read = winhost::OpenHostScene(Drawing());
    ASSERT_TRUE(read) << read.error;
    EXPECT_EQ(read.scene->Library().Size(), 9u) << "the names of office.aci";
    StartHost(std::move(read.scene));
    ASSERT_TRUE(OpenChromabind());

    DialogScript script;
    script.ChooseFile("office.aci");
    Click(MainRollout(), kTranslate);
    EXPECT_EQ(script.ActionsLeft(), 0u);
    EXPECT_EQ(MaterialOf("3DFACE 23"), "Concrete");
    EXPECT_EQ(MaterialOf("CIRCLE 7F"), "Water");

    const std::string glb = Folder() + "\\office.glb";
    EXPECT_TRUE(Window().Export(glb));
    EXPECT_EQ(ReadFile(glb).substr(0, 4), "glTF");
    EXPECT_EQ(Window().Status().Text(), "Exported office.glb");

    DialogScript refusal;
    refusal.Press(IDOK);
    EXPECT_FALSE(Window().Export(Folder() + "\\office.obj"));
    ASSERT_EQ(refusal.Shown().size(), 1u);
    EXPECT_NE(refusal.Shown()[0].text.find("\".obj\""), std::string::npos) << refusal.Shown()[0].text;
}

TEST_F(DrawingHost, FileOpenOffersDrawingsAndHandsTheReadDrawingOn) {
    StartHost(R"({"materials": [], "root": {"children": []}})");
    DialogScript script;
    script.ChooseFile(Drawing());
    SendMessageA(Window().Window(), WM_COMMAND, MAKEWPARAM(winhost::kOpenCommand, 0), 0);
    ASSERT_EQ(script.Shown().size(), 1u);
    EXPECT_EQ(script.Shown()[0].fileType, "Scenes and drawings (*.json;*.dxf)");

    std::string path;
    const std::unique_ptr<scene::Scene> opened = Window().TakeOpened(path);
    ASSERT_TRUE(opened);
    EXPECT_EQ(path, Drawing());
    EXPECT_NE(opened->FindNode("3DFACE 23"), nullptr);
    EXPECT_EQ(winhost::SavePathFor(path), Folder() + "\\office.json") << "the drawing is never overwritten";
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
    std::string path;
    EXPECT_FALSE(Window().TakeOpened(path));
}

}  // namespace
