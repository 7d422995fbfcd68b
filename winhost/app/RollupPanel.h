#pragma once
// The command panel's rollouts: dialogs of a plug-in's resources, stacked under title
// bars that roll them up and down, scrolled when they are taller than the panel.
#include <windows.h>

#include <string>
#include <vector>

#include "host/HostTypes.h"

namespace winhost {

struct RollupPage {
    std::string title;
    HWND header = nullptr;
    HWND dialog = nullptr;
    int category = 0;
    bool rolledUp = false;
};

class RollupPanel {
public:
    RollupPanel() = default;
    RollupPanel(const RollupPanel&) = delete;
    RollupPanel& operator=(const RollupPanel&) = delete;
    ~RollupPanel();

    bool Create(HWND parent);
    HWND Window() const { return window_; }

    // Creates dialog dialogId of module inside the panel; none when the dialog cannot be
    // made. Pages are ordered by category, then in the order they came.
    HWND AddPage(HMODULE module, int dialogId, HostDialogProc proc, const char* title, LPARAM param,
                 unsigned long flags, int category);
    // Destroys the page of this dialog; other windows are ignored.
    void DeletePage(HWND dialog);
    void SetRolledUp(HWND dialog, bool rolledUp);

    const std::vector<RollupPage>& Pages() const { return pages_; }
    // Keyboard navigation inside the pages; true when the message was used.
    bool IsPageMessage(MSG& message);
    void Layout();
    // The panel's height that shows every page as it stands, frame included.
    int FullHeight() const;
    // How far the pages are scrolled up, in pixels.
    int ScrollPosition() const { return scroll_; }
    void ScrollTo(int position);
    // Scrolls a control of a page into view.
    void ShowControl(HWND control);

private:
    static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    bool Enter(MSG& message);
    int ContentHeight() const;
    void UpdateScrollBar(int content);
    void OnScroll(int request);
    void ToggleByHeader(HWND header);
    void UpdateHeaderText(const RollupPage& page);

    HWND window_ = nullptr;
    std::vector<RollupPage> pages_;
    int scroll_ = 0;
    // Showing or hiding the scroll bar resizes the panel, which lays it out again.
    bool layingOut_ = false;
};

}  // namespace winhost
