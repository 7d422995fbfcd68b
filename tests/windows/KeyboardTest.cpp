// The host window driven from the keyboard, the keys going through the input queue as
// a keyboard's do: where the focus goes, and what Enter does in the panel.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "plugin/TranslatorUtility.h"
#include "tests/windows/DialogScript.h"
#include "tests/windows/HostFixture.h"

namespace {

// This is also IDOK, the command a dialog sends for Enter when it has no default button. That is
// why Enter on a check box could close the utility, and why a test below checks that it does not.
constexpr int kClose = 1;
constexpr int kUpdateAll = 1030;
constexpr int kStrict = 1031;
constexpr int kTranslate = 1032;
constexpr int kVerbose = 1033;
constexpr int kFilter = 1034;

const char kScene[] = R"({
  "materials": ["Brick"],
  "root": {"children": [{"name": "Wall", "object": "geometry", "wire": "#FC0000"}]}
})";

class Keyboard : public HostFixture {
protected:
    void SetUp() override {
        HostFixture::SetUp();
        StartHost(kScene);
        ASSERT_TRUE(OpenChromabind());
        // Messages still queued from the opening are handled here, before a test reads or moves
        // the focus.
        Pump();
    }

    HWND Control(int id) { return GetDlgItem(MainRollout(), id); }
    void FocusControl(int id) {
        // TRUE says that the first argument is a window handle, not a direction. Unlike a bare
        // SetFocus, this message also lets the dialog move its default button border, so Enter
        // then acts as it would after a user's Tab.
        SendMessageA(MainRollout(), WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(Control(id)), TRUE);
    }

    // What a window is, for messages: a control's number, or the pane's name.
    std::string NameOf(HWND window) {
        if (!window) return "nothing";
        // The two lists are compared before the main rollout is asked for, so a focus on either
        // list can be named even when no utility is open. EnterOnClose relies on this.
        if (window == Window().Nodes().Window()) return "node list";
        if (window == Window().Utilities().ListWindow()) return "utility list";
        if (GetParent(window) == MainRollout()) return std::to_string(GetDlgCtrlID(window));
        for (const winhost::RollupPage& page : Window().Panel().Pages()) {
            if (window == page.header) return page.title + " title";
        }
        return "another window";
    }

    std::vector<std::string> Names(const std::vector<HWND>& windows) {
        std::vector<std::string> names;
        for (HWND window : windows) names.push_back(NameOf(window));
        return names;
    }

    // Where the focus is after each press of the key.
    std::vector<std::string> FocusAfterEach(int presses, WORD key, bool shift = false) {
        std::vector<std::string> seen;
        for (int i = 0; i < presses; ++i) {
            Press(key, shift ? std::initializer_list<WORD>{VK_SHIFT} : std::initializer_list<WORD>{});
            // GetFocus answers for the calling thread only, so the host's windows must belong to
            // the test's thread. It is read after each press, which makes a wrong stop show up at
            // its own place in the list.
            seen.push_back(NameOf(GetFocus()));
        }
        return seen;
    }
};

TEST_F(Keyboard, OpeningTheUtilityPutsTheFocusOnItsFirstControl) {
    EXPECT_EQ(NameOf(GetFocus()), NameOf(Control(kUpdateAll)));
}

TEST_F(Keyboard, TabWalksTheListsAndThePanelRoundAndShiftTabWalksBack) {
    // The walk starts on 1030, where opening the utility left the focus, and has ten stops. The
    // tenth Tab lands on 1030 again, so the walk back starts from the same control and meets the
    // first nine stops in reverse before it ends on 1030.
    const std::vector<std::string> forward = {
        "1031", "1033", "1032", "1", "1034", "About title", "node list", "utility list",
        "Chromabind title", "1030"};
    EXPECT_EQ(FocusAfterEach(10, VK_TAB), forward);
    const std::vector<std::string> back = {
        "Chromabind title", "utility list", "node list", "About title", "1034", "1", "1032",
        "1033", "1031", "1030"};
    EXPECT_EQ(FocusAfterEach(10, VK_TAB, true), back);
}

TEST_F(Keyboard, F6CyclesThePanesAndComesBackToThePanelControlItLeft) {
    FocusControl(kTranslate);
    // Three panes make three presses a full round. The start is 1032, not the panel's first
    // control 1030, so coming back to 1032 shows that the panel's last focus was remembered.
    EXPECT_EQ(FocusAfterEach(3, VK_F6),
              (std::vector<std::string>{"node list", "utility list", "1032"}));
    EXPECT_EQ(FocusAfterEach(3, VK_F6, true),
              (std::vector<std::string>{"utility list", "node list", "1032"}));
}

TEST_F(Keyboard, EnterOnACheckBoxChangesNothingAndKeepsTheUtilityOpen) {
    // A copy, because the live options are read again after the presses; a reference would compare
    // them with themselves.
    const TranslationOptions before = Utility().translator.options;
    for (int box : {kUpdateAll, kStrict, kVerbose, kFilter}) {
        // A new script for each box, so a dialog recorded here can only come from this box's
        // Enter.
        DialogScript script;  // any dialog that came up would be recorded
        FocusControl(box);
        Press(VK_RETURN);
        // Stops the test on failure, because the focus check below looks up a control in the
        // rollout, which needs the utility open.
        ASSERT_NE(Window().Utilities().Current(), nullptr) << "Enter on " << box;
        EXPECT_TRUE(script.Shown().empty()) << "Enter on " << box;
        EXPECT_EQ(NameOf(GetFocus()), NameOf(Control(box)));
    }
    const TranslationOptions& after = Utility().translator.options;
    EXPECT_EQ(after.updateAll, before.updateAll);
    EXPECT_EQ(after.strict, before.strict);
    EXPECT_EQ(after.filter, before.filter);
    EXPECT_EQ(after.verbose, before.verbose);
}

TEST_F(Keyboard, EnterOnTranslateRunsItAndTheFocusComesBackToIt) {
    DialogScript script;
    // The answer is set before the key goes in, since the dialog comes up while the press is being
    // handled. Cancelling the open dialog ends the command there, so exactly one dialog is
    // expected.
    script.Press(IDCANCEL);
    FocusControl(kTranslate);
    Press(VK_RETURN);

    ASSERT_EQ(script.Shown().size(), 1u);
    EXPECT_FALSE(script.Shown()[0].messageBox) << "the open dialog";
    EXPECT_NE(Window().Utilities().Current(), nullptr);
    EXPECT_EQ(NameOf(GetFocus()), "1032");
}

TEST_F(Keyboard, EnterOnCloseClosesTheUtilityAndTheFocusGoesToTheUtilityList) {
    FocusControl(kClose);
    Press(VK_RETURN);
    EXPECT_EQ(Window().Utilities().Current(), nullptr);
    EXPECT_EQ(NameOf(GetFocus()), "utility list");
}

}  // namespace

namespace {

// The utility list and the rollout titles by keyboard, keys through the input queue.
class ListKeys : public HostFixture {
protected:
    void SetUp() override {
        HostFixture::SetUp();
        StartHost(kScene);
        // The utility is left closed and the list gets the focus directly, so the keys go to the
        // list and not to a panel control.
        SetFocus(Window().Utilities().ListWindow());
        Pump();
    }
    std::string Selected() {
        HWND list = Window().Utilities().ListWindow();
        const LRESULT line = SendMessageA(list, LB_GETCURSEL, 0, 0);
        // LB_GETCURSEL gives LB_ERR, which is -1, when no line is selected.
        if (line < 0) return "nothing";
        char text[128] = {};
        SendMessageA(list, LB_GETTEXT, line, reinterpret_cast<LPARAM>(text));
        return text;
    }
};

TEST_F(ListKeys, MovingSkipsTheHeadingsAndOnlyEnterOpens) {
    // The four leading spaces are part of the line's text in the list. Home must land on the entry
    // and not on a heading above it, and Up after Down must stay there. Space neither selects nor
    // opens; the last case alone adds Enter and expects an open utility.
    const struct {
        std::vector<WORD> keys;
        std::string selected;
        bool opened;
    } cases[] = {
        {{VK_DOWN}, "    Chromabind", false},
        {{VK_END}, "    Chromabind", false},
        {{VK_HOME}, "    Chromabind", false},
        {{VK_DOWN, VK_UP}, "    Chromabind", false},
        {{'C'}, "    Chromabind", false},
        {{VK_SPACE}, "nothing", false},
        {{VK_DOWN, VK_RETURN}, "    Chromabind", true},
    };
    for (const auto& typed : cases) {
        SCOPED_TRACE("case with " + std::to_string(typed.keys.size()) + " keys, first " +
                     std::to_string(typed.keys[0]));
        // Each case starts with no utility open, no line selected and the focus on the list,
        // whatever the case before it did. An index of -1 clears the selection.
        Window().Utilities().CloseUtility();
        SendMessageA(Window().Utilities().ListWindow(), LB_SETCURSEL, static_cast<WPARAM>(-1), 0);
        SetFocus(Window().Utilities().ListWindow());
        for (WORD key : typed.keys) Press(key);
        EXPECT_EQ(Selected(), typed.selected);
        EXPECT_EQ(Window().Utilities().Current() != nullptr, typed.opened);
    }
}

TEST_F(ListKeys, SpaceAndEnterOnARolloutTitleRollItUpAndDown) {
    ASSERT_TRUE(OpenChromabind());
    Pump();
    // Used only before the keys are pressed; the later checks fetch the page again, so they do not
    // depend on this reference staying valid.
    const winhost::RollupPage& about = Window().Panel().Pages()[1];
    ASSERT_TRUE(about.rolledUp);
    SetFocus(about.header);
    Press(VK_SPACE);
    // The two keys are tried in turn on the same title: Space takes it from rolled up to down, and
    // Enter takes it back up.
    EXPECT_FALSE(Window().Panel().Pages()[1].rolledUp);
    Press(VK_RETURN);
    EXPECT_TRUE(Window().Panel().Pages()[1].rolledUp);
    EXPECT_EQ(GetFocus(), Window().Panel().Pages()[1].header) << "the title keeps the focus";
    EXPECT_NE(Window().Utilities().Current(), nullptr) << "Enter on a title closes nothing";
}

}  // namespace
