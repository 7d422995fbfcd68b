#pragma once
// The command panel's rollouts: dialogs of a plug-in's resources, stacked under title
// bars that roll them up and down.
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

private:
    static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    bool Enter(MSG& message);
    void ToggleByHeader(HWND header);
    void UpdateHeaderText(const RollupPage& page);

    HWND window_ = nullptr;
    std::vector<RollupPage> pages_;
};

}  // namespace winhost
