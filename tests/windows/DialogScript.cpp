/*
 * Answers modal dialogs from inside their own message loops, so that a test can call blocking code
 * on a single thread. A hook notices a dialog being activated and starts a timer on it; when the
 * timer fires, the dialog is inspected, the next queued action is taken and its button clicked.
 * Actions therefore have to be queued before the code that opens the dialog is called. The
 * callbacks find the script through one global pointer, so only one script can be at work at a
 * time.
 */
#include "tests/windows/DialogScript.h"

#include <commdlg.h>

#include <algorithm>

namespace {

// Wine's message box: the text and icon statics; the open dialog's controls.
constexpr int kBoxText = 0xFFFF;
constexpr int kBoxIcon = 1088;
constexpr int kFileTypes = 1136;
constexpr int kReadOnly = 1040;
constexpr int kFileNameCombo = 1148;
constexpr UINT_PTR kAnswerTimer = 0xC0DE;

// Neither the hook nor the timer callback is handed a pointer of ours, so both reach the script
// through this.
DialogScript* active = nullptr;

std::string TextOf(HWND window) {
    char text[1024] = {};
    GetWindowTextA(window, text, sizeof text);
    return text;
}

// Shared system icons have one handle each, so the handle the box displays can be compared with
// freshly loaded ones.
BoxIcon IconOf(HWND box) {
    HWND icon = GetDlgItem(box, kBoxIcon);
    if (!icon) return BoxIcon::None;
    const auto shown = reinterpret_cast<HICON>(SendMessageA(icon, STM_GETICON, 0, 0));
    if (!shown) return BoxIcon::None;
    const struct {
        LPCSTR id;
        BoxIcon icon;
    } system[] = {{IDI_QUESTION, BoxIcon::Question},
                  {IDI_HAND, BoxIcon::Error},
                  {IDI_ASTERISK, BoxIcon::Information}};
    for (const auto& candidate : system) {
        if (LoadIconA(nullptr, candidate.id) == shown) return candidate.icon;
    }
    return BoxIcon::Other;
}

bool IsDialogWindow(HWND window) {
    char name[16] = {};
    GetClassNameA(window, name, sizeof name);
    return lstrcmpA(name, "#32770") == 0;
}

// The edit field may sit inside a combo box nested in the outer control or directly in the outer
// one, so the inner combo is tried first.
void TypeFileName(HWND dialog, const std::string& name) {
    HWND combo = GetDlgItem(dialog, kFileNameCombo);
    HWND edit = FindWindowExA(combo, nullptr, "ComboBox", nullptr);
    edit = FindWindowExA(edit ? edit : combo, nullptr, "Edit", nullptr);
    if (edit) SetWindowTextA(edit, name.c_str());
}

ShownDialog Inspect(HWND dialog) {
    ShownDialog shown;
    shown.caption = TextOf(dialog);
    // The presence of the text static is what marks a dialog as a message box.
    if (HWND text = GetDlgItem(dialog, kBoxText)) {
        shown.messageBox = true;
        shown.text = TextOf(text);
        shown.icon = IconOf(dialog);
    }
    for (int button : {IDOK, IDCANCEL, IDYES, IDNO}) {
        HWND control = GetDlgItem(dialog, button);
        if (control && (GetWindowLongA(control, GWL_STYLE) & WS_VISIBLE)) {
            shown.buttons.push_back(button);
        }
    }
    if (HWND types = GetDlgItem(dialog, kFileTypes)) {
        const LRESULT selected = SendMessageA(types, CB_GETCURSEL, 0, 0);
        char text[256] = {};
        // A negative index means nothing is selected. The length must stay under 256 to leave room
        // for the closing zero.
        if (selected >= 0 && SendMessageA(types, CB_GETLBTEXTLEN, selected, 0) < 256) {
            SendMessageA(types, CB_GETLBTEXT, selected, reinterpret_cast<LPARAM>(text));
        }
        shown.fileType = text;
        char folder[MAX_PATH] = {};
        SendMessageA(dialog, CDM_GETFOLDERPATH, MAX_PATH, reinterpret_cast<LPARAM>(folder));
        shown.folder = folder;
    }
    if (HWND readOnly = GetDlgItem(dialog, kReadOnly)) {
        shown.readOnlyBox = (GetWindowLongA(readOnly, GWL_STYLE) & WS_VISIBLE) != 0;
    }
    return shown;
}

// The button that closes a dialog nobody expected, with the least effect.
int DefaultAnswer(const ShownDialog& shown) {
    // A box with a single button can only be closed by that one. Otherwise No wins over Cancel:
    // Yes, No and Cancel gives No, while OK and Cancel gives Cancel.
    if (shown.messageBox && shown.buttons.size() == 1) return shown.buttons[0];
    for (int button : shown.buttons) {
        if (button == IDNO) return IDNO;
    }
    return IDCANCEL;
}

}  // namespace

// The pointer is set before the hook goes in, so the first call already finds the script. The hook
// covers the current thread only.
DialogScript::DialogScript() {
    active = this;
    hook_ = SetWindowsHookExA(WH_CBT, &DialogScript::Hook, nullptr, GetCurrentThreadId());
}

DialogScript::~DialogScript() {
    if (hook_) UnhookWindowsHookEx(hook_);
    active = nullptr;
}

DialogScript& DialogScript::Press(int button) {
    DialogAction action;
    action.button = button;
    return Then(std::move(action));
}

DialogScript& DialogScript::ChooseFile(const std::string& name) {
    DialogAction action;
    action.fileName = name;
    action.button = IDOK;
    return Then(std::move(action));
}

DialogScript& DialogScript::Then(DialogAction action) {
    actions_.push_back(std::move(action));
    return *this;
}

void DialogScript::Record(HWND dialog) {
    // Never answer inside the hook: the dialog is not filled in yet.
    pending_.push_back(dialog);
    // The timer message is delivered only once the dialog runs its message loop, and by then its
    // controls exist and are filled in.
    SetTimer(dialog, kAnswerTimer, 0, &DialogScript::Answer);
}

LRESULT CALLBACK DialogScript::Hook(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HCBT_ACTIVATE && active && IsDialogWindow(reinterpret_cast<HWND>(wParam))) {
        active->Record(reinterpret_cast<HWND>(wParam));
    }
    // Passing the call on lets the activation go ahead unless another hook objects.
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

void CALLBACK DialogScript::Answer(HWND dialog, UINT, UINT_PTR timer, DWORD) {
    // Window timers repeat until they are killed, and one activation must use up one action.
    KillTimer(dialog, timer);
    if (!active) return;
    auto& pending = active->pending_;
    const auto at = std::find(pending.begin(), pending.end(), dialog);
    if (at == pending.end()) return;
    pending.erase(at);

    ShownDialog shown = Inspect(dialog);
    DialogAction action;
    if (active->actions_.empty()) {
        // Close it anyway: a test must fail, never hang.
        shown.unexpected = true;
        action.button = DefaultAnswer(shown);
    } else {
        // Taken off the queue before the click, because the click may open another dialog whose
        // answer is looked up while this call is still running.
        action = std::move(active->actions_.front());
        active->actions_.pop_front();
    }
    active->shown_.push_back(shown);

    if (action.whileShown) action.whileShown(dialog);
    if (!action.fileName.empty()) TypeFileName(dialog, action.fileName);
    // Sent, so the button has been handled before the follow-up message is posted.
    SendMessageA(GetDlgItem(dialog, action.button), BM_CLICK, 0, 0);
    if (action.postMessage) PostMessageA(action.postTo, action.postMessage, action.postWParam, 0);
}
