#pragma once
// The main window's status bar, which also holds the host's progress display. While the
// display is up the program is busy: it takes no input but Esc, and keeps painting.
#include <windows.h>

#include <functional>
#include <string>
#include <utility>

namespace winhost {

class StatusBar {
public:
    bool Create(HWND parent);
    HWND Window() const { return window_; }
    // The progress bar inside the status bar; hidden while no progress is shown.
    HWND ProgressBar() const { return bar_; }

    // The text is shown as far as it fits: clauses after a "; " are left off from the end
    // until the rest fits beside the notes and the size grip.
    void SetText(const std::string& text);
    // The whole text last set.
    std::string Text() const { return text_; }
    // What the bar shows of it.
    std::string Shown() const;
    // "2 notes" in a part of its own at the right, which a click opens; none when empty.
    void SetNotes(const std::string& notes);
    bool IsNotesClick(const NMHDR& header) const;
    // Follows the parent's size; call on its WM_SIZE.
    void Layout();

    void StartProgress(const char* title);
    void UpdateProgress(int percent, const char* title);
    void EndProgress();
    bool Showing() const { return showing_; }
    // True once Esc was pressed while the progress was shown.
    bool CancelRequested();
    // Of the last progress display: whether Esc ended it, and the cancel queries
    // answered no before that.
    bool Cancelled() const { return cancelled_; }
    long PollsBeforeCancel() const { return pollsBeforeCancel_; }
    // Called as a progress display starts (true) and after it ended (false).
    void OnProgress(std::function<void(bool started)> changed) { changed_ = std::move(changed); }

private:
    bool TimeToLook();
    void ShowFitted();
    int TextRoom() const;
    void TakeInput();

    HWND window_ = nullptr;
    HWND bar_ = nullptr;
    std::string text_;
    std::string notes_;
    bool showing_ = false;
    bool cancelled_ = false;
    long pollsBeforeCancel_ = 0;
    // The next cancel query looks at the queue whatever the time.
    bool lookNow_ = false;
    long pollsSinceClock_ = 0;
    LARGE_INTEGER lastLook_ = {};
    std::function<void(bool)> changed_;
};

}  // namespace winhost
