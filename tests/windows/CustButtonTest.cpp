// The host core's custom button on its own, in a window of the test.
#include <windows.h>

#include <gtest/gtest.h>

#include "host/ICustButton.h"
#include "winhost/core/CoreDiagnostics.h"

namespace {

constexpr int kButtonId = 77;

// Builds a parent window, a custom button in it and an interface to that button for each test.
// What the parent hears is kept in static members, because a window procedure has no object to
// work on.
class CustButtonControl : public ::testing::Test {
protected:
    // Counts click notifications and samples the check state at that very moment, which shows
    // whether the button latched before or after it told its parent.
    static LRESULT CALLBACK ParentProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == WM_COMMAND && LOWORD(wParam) == kButtonId && HIWORD(wParam) == BN_CLICKED) {
            ++clicks_;
            if (current_) checkedWhenNotified_ = current_->IsChecked();
        }
        return DefWindowProcA(window, message, wParam, lParam);
    }

    void SetUp() override {
        // Has to come before the button is created, since it makes the "custbutton" class known.
        InitCustomControls(GetModuleHandleA(nullptr));
        WNDCLASSA parentClass = {};
        parentClass.lpfnWndProc = ParentProc;
        parentClass.hInstance = GetModuleHandleA(nullptr);
        parentClass.lpszClassName = "CustButtonTestParent";
        // The class stays registered after the first test. Later calls fail for that reason, and
        // the windows are created from the existing class.
        RegisterClassA(&parentClass);
        parent_ = CreateWindowA("CustButtonTestParent", "", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100,
                                nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
        // For a child window the menu argument carries the control id, which comes back in the low
        // word of WM_COMMAND.
        control_ = CreateWindowA("custbutton", "Go", WS_CHILD | WS_VISIBLE, 10, 10, 80, 20, parent_,
                                 reinterpret_cast<HMENU>(kButtonId), nullptr, nullptr);
        ASSERT_NE(control_, nullptr);
        button_ = GetICustButton(control_);
        ASSERT_NE(button_, nullptr);
        current_ = button_;
        clicks_ = 0;
    }

    void TearDown() override {
        // Cleared first, so that a message arriving during the teardown can't reach a released
        // interface. Destroying the parent takes the button with it.
        current_ = nullptr;
        ReleaseICustButton(button_);
        DestroyWindow(parent_);
    }

    // The message is sent, not posted, so the parent has already been notified when this returns.
    void ClickButton() { SendMessageA(control_, BM_CLICK, 0, 0); }

    HWND parent_ = nullptr;
    HWND control_ = nullptr;
    ICustButton* button_ = nullptr;
    static ICustButton* current_;
    static int clicks_;
    static int checkedWhenNotified_;
};

ICustButton* CustButtonControl::current_ = nullptr;
int CustButtonControl::clicks_ = 0;
// -1 means that no click has been seen yet, as distinct from the 0 and 1 of IsChecked.
int CustButtonControl::checkedWhenNotified_ = -1;

TEST_F(CustButtonControl, CheckTypeLatchesBeforeTheParentHearsAndStaysUntilSetUnchecked) {
    button_->SetType(CBT_CHECK);
    ClickButton();
    EXPECT_EQ(clicks_, 1);
    EXPECT_EQ(checkedWhenNotified_, 1);
    EXPECT_EQ(button_->IsChecked(), 1);
    button_->SetCheck(FALSE);
    EXPECT_EQ(button_->IsChecked(), 0);
}

TEST_F(CustButtonControl, PushTypeNotifiesWithoutLatching) {
    ClickButton();
    EXPECT_EQ(clicks_, 1);
    EXPECT_EQ(button_->IsChecked(), 0);
}

// The button is 80 by 20, so a release at x = 500 lies outside it. That press must neither notify
// nor disturb the check left by the first click.
TEST_F(CustButtonControl, MouseClickInsideNotifiesOutsideDoesNot) {
    button_->SetType(CBT_CHECK);
    SendMessageA(control_, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    SendMessageA(control_, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    EXPECT_EQ(clicks_, 1);
    SendMessageA(control_, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    SendMessageA(control_, WM_LBUTTONUP, 0, MAKELPARAM(500, 5));
    EXPECT_EQ(clicks_, 1);
    EXPECT_EQ(button_->IsChecked(), 1);
}

TEST_F(CustButtonControl, EnterIsTheButtonsOwnAndOnePressIsOneClick) {
    // The dialog manager asks before it would press the dialog's default button.
    MSG enter = {control_, WM_KEYDOWN, VK_RETURN, 1, 0, {0, 0}};
    EXPECT_TRUE(SendMessageA(control_, WM_GETDLGCODE, VK_RETURN, reinterpret_cast<LPARAM>(&enter)) &
                DLGC_WANTMESSAGE);
    MSG tab = {control_, WM_KEYDOWN, VK_TAB, 1, 0, {0, 0}};
    EXPECT_FALSE(SendMessageA(control_, WM_GETDLGCODE, VK_TAB, reinterpret_cast<LPARAM>(&tab)) &
                 DLGC_WANTMESSAGE);

    // Bit 30 of lParam tells whether the key was already down: clear for this first press, set for
    // the repeat below.
    SendMessageA(control_, WM_KEYDOWN, VK_RETURN, 1);
    EXPECT_EQ(clicks_, 1);
    // The key's repeats while it is held down.
    SendMessageA(control_, WM_KEYDOWN, VK_RETURN, 1 | (1 << 30));
    EXPECT_EQ(clicks_, 1);
}

// The count starts at 1 because SetUp already holds an interface. Failed requests must not raise
// it.
TEST_F(CustButtonControl, InterfacesAreCountedAndOnlyForCustomButtons) {
    EXPECT_EQ(CustButtonInterfacesInUse(), 1);
    EXPECT_EQ(GetICustButton(parent_), nullptr);
    EXPECT_EQ(GetICustButton(nullptr), nullptr);
    ICustButton* second = GetICustButton(control_);
    EXPECT_EQ(CustButtonInterfacesInUse(), 2);
    ReleaseICustButton(second);
    EXPECT_EQ(CustButtonInterfacesInUse(), 1);
    // An interface that outlives its window answers without touching it.
    DestroyWindow(control_);
    EXPECT_EQ(button_->IsChecked(), 0);
    // There is no result to compare; the call only has to return. TearDown then releases this same
    // interface after its window is gone.
    button_->SetCheck(TRUE);
}

}  // namespace
