#pragma once
// The main window's status bar, which also holds the host's progress display.
#include <windows.h>

#include <string>

namespace winhost {

class StatusBar {
public:
    bool Create(HWND parent);
    HWND Window() const { return window_; }
    // The progress bar inside the status bar; hidden while no progress is shown.
    HWND ProgressBar() const { return bar_; }

    void SetText(const std::string& text);
    std::string Text() const;
    // Follows the parent's size; call on its WM_SIZE.
    void Layout();

    void StartProgress(const char* title);
    void UpdateProgress(int percent, const char* title);
    void EndProgress();
    bool Showing() const { return showing_; }
    // True once Esc was pressed while the progress was shown.
    bool CancelRequested();

private:
    HWND window_ = nullptr;
    HWND bar_ = nullptr;
    bool showing_ = false;
    bool cancelled_ = false;
};

}  // namespace winhost
