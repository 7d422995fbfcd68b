#pragma once
// The host window's keyboard order: the node list, the utility list, then the command
// panel's rollouts, each its title and, rolled down, its controls, as Tab walks them. The same three are the panes
// that F6 cycles through.
#include <windows.h>

#include <vector>

namespace winhost {

class MessagesPane;
class NodeView;
class RollupPanel;
class UtilityPanel;

class FocusOrder {
public:
    // The messages pane, while it is shown, comes after the node list.
    FocusOrder(NodeView& nodes, MessagesPane& messages, UtilityPanel& utilities, RollupPanel& panel)
        : nodes_(nodes), messages_(messages), utilities_(utilities), panel_(panel) {}

    // Tab and Shift+Tab: the next or previous stop, round the end.
    void Tab(bool forward);
    // F6 and Shift+F6: the next or previous pane; the panel is entered where its focus
    // was last, and skipped while it has no control.
    void NextPane(bool forward);
    // The first control of the command panel's pages, else the first title; false when
    // the panel is empty.
    bool EnterPanel();

private:
    std::vector<HWND> Stops() const;
    std::vector<HWND> PanelStops() const;
    std::vector<HWND> Lists() const;
    void Focus(HWND control);

    NodeView& nodes_;
    MessagesPane& messages_;
    UtilityPanel& utilities_;
    RollupPanel& panel_;
    HWND lastInPanel_ = nullptr;
};

}  // namespace winhost
