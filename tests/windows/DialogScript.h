#pragma once
// Answers the modal dialogs that code under test opens on this thread, one scripted
// action per dialog activation, and records what each dialog showed.
#include <windows.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

enum class BoxIcon { None, Question, Error, Information, Other };

struct ShownDialog {
    std::string caption;
    // A message box's text; empty for other dialogs.
    std::string text;
    bool messageBox = false;
    BoxIcon icon = BoxIcon::None;
    // The visible push buttons among OK, Cancel, Yes and No, by their numbers.
    std::vector<int> buttons;
    // An open dialog's selected file type and whether its read-only box is shown.
    std::string fileType;
    bool readOnlyBox = false;
    // A file dialog's folder as it came up.
    std::string folder;
    // Set when the dialog came with no action left in the script.
    bool unexpected = false;
};

struct DialogAction {
    // Pressed after the file name, if any, is typed in an open dialog.
    int button = IDCANCEL;
    std::string fileName;
    // Runs when the dialog is up, before it is answered.
    std::function<void(HWND dialog)> whileShown;
    // Posted to the thread's queue once the dialog is answered.
    UINT postMessage = 0;
    HWND postTo = nullptr;
    WPARAM postWParam = 0;
};

class DialogScript {
public:
    DialogScript();
    ~DialogScript();
    DialogScript(const DialogScript&) = delete;
    DialogScript& operator=(const DialogScript&) = delete;

    DialogScript& Press(int button);
    DialogScript& ChooseFile(const std::string& name);
    DialogScript& Then(DialogAction action);

    const std::vector<ShownDialog>& Shown() const { return shown_; }
    std::size_t ActionsLeft() const { return actions_.size(); }

private:
    static LRESULT CALLBACK Hook(int code, WPARAM wParam, LPARAM lParam);
    static void CALLBACK Answer(HWND dialog, UINT, UINT_PTR timer, DWORD);
    void Record(HWND dialog);

    HHOOK hook_ = nullptr;
    std::deque<DialogAction> actions_;
    std::vector<ShownDialog> shown_;
    // Dialogs that came up and wait for their answer.
    std::vector<HWND> pending_;
};
