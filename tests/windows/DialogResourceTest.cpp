// The rollouts' dialog resources as stored in the plug-in, and the dialog made from one.
#include <windows.h>

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "tests/windows/DialogTemplate.h"
#include "tests/windows/PluginFile.h"

namespace {

// What a control is to the user, worked out from its window class and style together.
enum class Kind { GroupBox, AutoCheckBox, PushButton, CustomButton, CentredText, Other };

std::ostream& operator<<(std::ostream& out, Kind kind) {
    // Indexed by the enum's value, so the names must stay in the order of Kind. The test library
    // prints them when a comparison fails.
    const char* const names[] = {"group box",     "automatic check box", "push button",
                                 "custom button", "centred text",        "other"};
    return out << names[static_cast<int>(kind)];
}

// Class names are compared as the window system does, without regard to case.
bool IsClass(const DialogItem& item, const char* name) {
    return lstrcmpiA(item.className.c_str(), name) == 0;
}

// Button types are numbers in the low bits of the style, not separate flags, so the masked value
// is compared as a whole. A group box is 7 and an automatic check box 3: a test for the bits of 3
// would accept both, and a push button is 0, with no bit to test.
Kind KindOf(const DialogItem& item) {
    const DWORD type = item.style & BS_TYPEMASK;
    if (IsClass(item, "Button") && type == BS_GROUPBOX) return Kind::GroupBox;
    if (IsClass(item, "Button") && type == BS_AUTOCHECKBOX) return Kind::AutoCheckBox;
    if (IsClass(item, "Button") && type == BS_PUSHBUTTON) return Kind::PushButton;
    if (IsClass(item, "CustButton")) return Kind::CustomButton;
    if (IsClass(item, "Static") && (item.style & SS_TYPEMASK) == SS_CENTER) {
        return Kind::CentredText;
    }
    return Kind::Other;
}

// One control as the template should store it, with its position and size in dialog units.
struct ExpectedItem {
    int id;
    Kind kind;
    const char* text;
    short x, y, cx, cy;
};

// The id of a control that needs none: -1 as it reads back from a 16-bit field.
constexpr int kNone = 0xFFFF;

// Loads the plug-in once for all the tests here. A failed load shows up in SetUp, which stops each
// test before it uses the module.
class DialogResources : public ::testing::Test {
protected:
    static void SetUpTestSuite() { module_ = LoadLibraryA(PluginPath().c_str()); }
    static void TearDownTestSuite() { FreeLibrary(module_); }
    void SetUp() override { ASSERT_NE(module_, nullptr); }

    // Both rollouts: a child dialog 108 units wide with its own font and no title.
    static void ExpectRolloutFrame(const DialogTemplate& dialog, short height) {
        // WS_CHILD, WS_VISIBLE and DS_SETFONT. The last one is what makes the template carry the
        // point size and typeface checked below.
        EXPECT_EQ(dialog.style, 0x50000040u);
        EXPECT_EQ(dialog.cx, 108);
        EXPECT_EQ(dialog.cy, height);
        EXPECT_EQ(dialog.title, "");
        EXPECT_EQ(dialog.typeface, "MS Sans Serif");
        EXPECT_EQ(dialog.pointSize, 8);
    }

    // Compares by position, so a changed order fails even if every control is present. The size
    // check comes first because the loop indexes both lists, and it leaves only this helper, not
    // the calling test.
    static void ExpectItems(const DialogTemplate& dialog, const std::vector<ExpectedItem>& items) {
        ASSERT_EQ(dialog.items.size(), items.size());
        for (std::size_t i = 0; i < items.size(); ++i) {
            const DialogItem& actual = dialog.items[i];
            const ExpectedItem& expected = items[i];
            SCOPED_TRACE("control " + std::to_string(i) + " \"" + expected.text + "\"");
            EXPECT_EQ(actual.id, expected.id);
            EXPECT_EQ(KindOf(actual), expected.kind);
            EXPECT_EQ(actual.text, expected.text);
            EXPECT_EQ(actual.x, expected.x);
            EXPECT_EQ(actual.y, expected.y);
            EXPECT_EQ(actual.cx, expected.cx);
            EXPECT_EQ(actual.cy, expected.cy);
            EXPECT_TRUE(actual.style & WS_VISIBLE);
        }
    }

    static HMODULE module_;
};

HMODULE DialogResources::module_ = nullptr;

// The list follows the order of storage, not the screen: the filter check box sits at y = 33,
// between the boxes at 22 and 45, but is stored last.
TEST_F(DialogResources, MainRolloutIsDialog109WithItsControlsInOrder) {
    DialogTemplate dialog;
    ASSERT_TRUE(LoadDialogTemplate(module_, 109, dialog));
    ExpectRolloutFrame(dialog, 100);
    const std::vector<ExpectedItem> controls = {
        {kNone, Kind::GroupBox, "Translation settings", 2, 0, 104, 58},
        {1030, Kind::AutoCheckBox, "update all entries", 10, 11, 69, 10},
        {1031, Kind::AutoCheckBox, "strict ACI checking", 10, 22, 75, 10},
        {1033, Kind::AutoCheckBox, "verbose", 10, 45, 41, 10},
        {1032, Kind::CustomButton, "Translate!", 20, 65, 66, 13},
        {1, Kind::PushButton, "Close", 30, 85, 46, 13},
        {1034, Kind::AutoCheckBox, "filter ACI colors", 10, 33, 63, 10},
    };
    ExpectItems(dialog, controls);
}

TEST_F(DialogResources, AboutRolloutIsDialog108WithFiveCentredLines) {
    DialogTemplate dialog;
    ASSERT_TRUE(LoadDialogTemplate(module_, 108, dialog));
    ExpectRolloutFrame(dialog, 65);
    ASSERT_EQ(dialog.items.size(), 5u);
    EXPECT_EQ(dialog.items[0].text, "Chromabind 4.0");
    EXPECT_EQ(dialog.items[1].text, "Mar 7th, 2001");
    // The lines are 10 units apart except for a gap of 16 between the third and the fourth.
    const short rows[] = {4, 14, 24, 40, 50};
    for (std::size_t i = 0; i < 5; ++i) {
        const DialogItem& line = dialog.items[i];
        SCOPED_TRACE("line " + std::to_string(i));
        EXPECT_EQ(KindOf(line), Kind::CentredText);
        EXPECT_FALSE(line.text.empty());
        EXPECT_EQ(line.x, 3);
        EXPECT_EQ(line.y, rows[i]);
        EXPECT_EQ(line.cx, 100);
        EXPECT_EQ(line.cy, 8);
    }
}

// Returning FALSE leaves every message to the dialog manager's default handling.
INT_PTR CALLBACK IgnoreEverything(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

// Walks the dialog as the Tab key would. The group box is no tab stop and so is missing from the
// result, and the filter check box comes last, as it is stored, despite its place on screen.
TEST_F(DialogResources, MainRolloutTabsThroughItsControlsInResourceOrder) {
    HWND parent = CreateWindowExA(0, "Static", "tab order", WS_OVERLAPPEDWINDOW, 0, 0, 400, 400,
                                  nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(parent, nullptr);
    // The custom button's class comes from the host core, registered when the plug-in loaded.
    HWND panel = CreateDialogParamA(module_, MAKEINTRESOURCEA(109), parent, IgnoreEverything, 0);
    ASSERT_NE(panel, nullptr) << "error " << GetLastError();

    std::vector<int> order;
    HWND first = GetNextDlgTabItem(panel, nullptr, FALSE);
    // The search wraps round, so coming back to the first control ends the walk. The limit of ten
    // stops it if the ring never leads back there.
    for (HWND at = first; at && order.size() < 10;) {
        order.push_back(GetDlgCtrlID(at));
        at = GetNextDlgTabItem(panel, at, FALSE);
        if (at == first) break;
    }
    EXPECT_EQ(order, (std::vector<int>{1030, 1031, 1033, 1032, 1, 1034}));
    // The panel is a child window and is destroyed along with its parent.
    DestroyWindow(parent);
}

}  // namespace
