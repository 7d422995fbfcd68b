// The utility panel in a real host window: rollouts, check boxes, the Translate button
// and closing.
#include <windows.h>

#include <gtest/gtest.h>

#include "host/IColorManager.h"
#include "host/ICustButton.h"
#include "plugin/TranslatorUtility.h"
#include "tests/windows/HostFixture.h"
#include "winhost/app/Screenshot.h"
#include "winhost/core/CoreDiagnostics.h"

namespace {

constexpr int kClose = 1;

const char kScene[] = R"({
  "materials": ["Brick"],
  "root": {"children": [{"name": "Wall", "object": "geometry", "wire": "#FC0000"}]}
})";

class Panel : public HostFixture {
protected:
    void SetUp() override {
        HostFixture::SetUp();
        StartHost(kScene);
        ASSERT_TRUE(OpenChromabind());
    }

    bool Checked(int control) { return IsDlgButtonChecked(MainRollout(), control) == BST_CHECKED; }
};

TEST_F(Panel, OpeningAddsTheMainRolloutThenTheAboutRolloutRolledUp) {
    // Held by reference, so the checks after the click on the title see the page's new state.
    const auto& pages = Window().Panel().Pages();
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[0].title, "Chromabind");
    EXPECT_FALSE(pages[0].rolledUp);
    EXPECT_TRUE(IsWindowVisible(pages[0].dialog));
    EXPECT_EQ(pages[1].title, "About");
    EXPECT_TRUE(pages[1].rolledUp);
    EXPECT_FALSE(IsWindowVisible(pages[1].dialog));

    // Both are the plug-in's dialogs, made from its resources inside the panel.
    EXPECT_EQ(Utility().hPanel, pages[0].dialog);
    EXPECT_EQ(Utility().hAbout, pages[1].dialog);
    EXPECT_EQ(GetParent(pages[0].dialog), Window().Panel().Window());
    EXPECT_NE(GetDlgItem(pages[0].dialog, 1032), nullptr);
    EXPECT_NE(GetDlgItem(pages[0].dialog, 1034), nullptr);

    // The host rolls a page down when its title bar is clicked.
    SendMessageA(pages[1].header, BM_CLICK, 0, 0);
    EXPECT_FALSE(pages[1].rolledUp);
    EXPECT_TRUE(IsWindowVisible(pages[1].dialog));
}

TEST_F(Panel, OpensWithTheDefaultSettingsTicked) {
    EXPECT_FALSE(Checked(1030)) << "update all entries";
    EXPECT_TRUE(Checked(1031)) << "strict ACI checking";
    EXPECT_TRUE(Checked(1034)) << "filter ACI colors";
    EXPECT_TRUE(Checked(1033)) << "verbose";
}

TEST_F(Panel, TranslateIsALatchingButtonInTheActiveCommandColour) {
    ASSERT_NE(Utility().iTranslate, nullptr);
    ICustButton* button = GetICustButton(GetDlgItem(MainRollout(), 1032));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->GetType(), CBT_CHECK);
    EXPECT_EQ(button->GetHighlightColor(), GetColorManager()->GetColor(kColorActiveCommand));
    EXPECT_FALSE(button->IsChecked());
    // Counted while both interfaces are held. The one taken here must be released below, or the
    // closing tests' expected count of 0 could not be reached.
    EXPECT_EQ(CustButtonInterfacesInUse(), 2);  // the plug-in's and this one
    ReleaseICustButton(button);
}

TEST_F(Panel, EachCheckBoxChangesItsSettingAtOnce) {
    // The table below points into the live options, so each check reads what the click has just
    // written, with no need to close the panel or start a run.
    TranslationOptions& options = Utility().translator.options;
    const struct {
        int control;
        std::int32_t* setting;
        const char* name;
    } boxes[] = {{1030, &options.updateAll, "update all entries"},
                 {1031, &options.strict, "strict ACI checking"},
                 {1034, &options.filter, "filter ACI colors"},
                 {1033, &options.verbose, "verbose"}};
    for (const auto& box : boxes) {
        const std::int32_t before = *box.setting;
        Click(MainRollout(), box.control);
        // Two clicks bring the setting back: one that starts at 0 goes 0, 1, 0 and one that starts
        // at 1 goes 1, 0, 1. Each box therefore leaves the options as it found them for the next.
        EXPECT_EQ(*box.setting, before ? 0 : 1) << box.name;
        Click(MainRollout(), box.control);
        EXPECT_EQ(*box.setting, before) << box.name;
    }
}

TEST_F(Panel, ChangedSettingsSurviveClosingAndReopening) {
    // One setting goes from off to on and the other from on to off. A reopening that restored the
    // defaults would fail on both, and the two untouched boxes show that nothing else moved.
    Click(MainRollout(), 1030);
    Click(MainRollout(), 1033);
    Window().Utilities().CloseUtility();
    ASSERT_TRUE(OpenChromabind());
    EXPECT_TRUE(Checked(1030));
    EXPECT_TRUE(Checked(1031));
    EXPECT_TRUE(Checked(1034));
    EXPECT_FALSE(Checked(1033));
    EXPECT_EQ(Utility().translator.options.updateAll, 1);
    EXPECT_EQ(Utility().translator.options.verbose, 0);
}

TEST_F(Panel, CloseButtonClosesTheUtilityAndEndEditingCleansUp) {
    // Taken before the click, because the pages are gone afterwards and IsWindow needs the old
    // handles.
    HWND main = MainRollout();
    HWND about = AboutRollout();
    Click(main, kClose);

    EXPECT_EQ(Window().Utilities().Current(), nullptr);
    EXPECT_TRUE(Window().Panel().Pages().empty());
    EXPECT_FALSE(IsWindow(main));
    EXPECT_FALSE(IsWindow(about));
    // The plug-in's object outlives its panel, so its pointers and handles can still be read here;
    // they must be null once editing has ended.
    TranslatorUtility& utility = Utility();
    EXPECT_EQ(utility.iu, nullptr);
    EXPECT_EQ(utility.translator.ip, nullptr);
    EXPECT_EQ(utility.hPanel, nullptr);
    EXPECT_EQ(utility.hAbout, nullptr);
    EXPECT_EQ(utility.iTranslate, nullptr);
    EXPECT_EQ(CustButtonInterfacesInUse(), 0);
}

// Where a control's text shows on the screen: the first and last columns of its
// rectangle with dark pixels, counted from the rectangle's left; -1 when there are none.
struct InkSpan {
    int first = -1;
    int last = -1;
    int width = 0;
};

// Both rectangles are in screen coordinates while the picture starts at the top left of the root
// window, so the frame's corner is subtracted. With the control at 250 and the frame at 100,
// column 0 of the control is column 150 of the picture.
InkSpan InkOf(HWND control) {
    RECT box;
    GetWindowRect(control, &box);
    HWND top = GetAncestor(control, GA_ROOT);
    RECT frame;
    GetWindowRect(top, &frame);
    winhost::Picture picture;
    EXPECT_TRUE(winhost::CaptureWindow(top, picture));
    InkSpan ink;
    ink.width = box.right - box.left;
    // Goes column by column and leaves a column at its first dark pixel. The first such column
    // sets the start, and each later one moves the end.
    for (int x = 0; x < ink.width; ++x) {
        for (int y = box.top - frame.top; y < box.bottom - frame.top; ++y) {
            // Three bytes a pixel, rows without padding: in a picture 800 wide, row 10 and column
            // 155 give (8000 + 155) * 3 = 24465.
            const std::size_t at =
                (static_cast<std::size_t>(y) * picture.width + (box.left - frame.left) + x) * 3;
            // Dark means that the three channels average below 100. Black text counts, while a mid
            // grey of 128 sums to 384 and does not.
            if (picture.rgb[at] + picture.rgb[at + 1] + picture.rgb[at + 2] < 3 * 100) {
                if (ink.first < 0) ink.first = x;
                ink.last = x;
                break;
            }
        }
    }
    return ink;
}

TEST_F(Panel, EveryAboutLineShowsWhole) {
    // The About page opens rolled up with its dialog hidden, so it is rolled down and painted at
    // once before any pixels are read.
    SendMessageA(Window().Panel().Pages()[1].header, BM_CLICK, 0, 0);
    RedrawWindow(Window().Window(), nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    int lines = 0;
    for (HWND line = GetWindow(AboutRollout(), GW_CHILD); line; line = GetWindow(line, GW_HWNDNEXT)) {
        char text[128] = {};
        GetWindowTextA(line, text, sizeof text);
        // A line without ink keeps -1 as its first column and so fails the first check below. In a
        // control 200 wide, the last dark column may be 198 at most.
        const InkSpan ink = InkOf(line);
        // Text cut at an edge runs into it; whole text leaves a margin on both sides.
        EXPECT_GT(ink.first, 0) << '"' << text << '"';
        EXPECT_LT(ink.last, ink.width - 1) << '"' << text << "\" is cut off at the right";
        ++lines;
    }
    // Without this count, a dialog with no child windows would pass, as the loop would check
    // nothing.
    EXPECT_EQ(lines, 5);
}

TEST_F(Panel, ClosingTheHostWindowEndsEditingFirst) {
    HWND main = MainRollout();
    // SendMessage returns only after the close has been handled, so the checks can follow
    // directly.
    SendMessageA(Window().Window(), WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(main));
    EXPECT_EQ(Utility().hPanel, nullptr);
    EXPECT_EQ(CustButtonInterfacesInUse(), 0);
}

}  // namespace
