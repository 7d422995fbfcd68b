#pragma once
// What reading, the runs and writing had to say, as the command prints it on standard
// error ("office.dxf: 2 texts skipped"): kept in order, and listed in a pane under the
// node list that View > Messages or the status bar's "2 notes" shows and hides. The text
// can be selected and copied.
#include <windows.h>

#include <string>
#include <vector>

namespace winhost {

class MessagesPane {
public:
    bool Create(HWND parent);
    HWND Window() const { return window_; }

    void Add(const std::string& text);
    const std::vector<std::string>& Lines() const { return lines_; }
    // "1 note", "2 notes"; empty while there is none.
    std::string CountText() const;

    bool Visible() const { return visible_; }
    void Show(bool visible);
    // The height the pane takes from the node list while shown.
    int Height() const;

private:
    HWND window_ = nullptr;
    std::vector<std::string> lines_;
    bool visible_ = false;
};

}  // namespace winhost
