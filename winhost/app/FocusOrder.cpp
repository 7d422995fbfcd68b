/*
 * Moves the keyboard focus between the host's panes and the controls of the command panel. Each
 * key press builds the list of stops afresh from the pages as they are now, finds the focus in it,
 * steps one place with wrap-around and hands the target to Focus. Tab walks all stops, while
 * NextPane treats the panel as one and returns to lastInPanel_, which Focus and NextPane keep up
 * to date.
 */
#include "winhost/app/FocusOrder.h"

#include <algorithm>

#include "winhost/app/MessagesPane.h"
#include "winhost/app/NodeView.h"
#include "winhost/app/RollupPanel.h"
#include "winhost/app/UtilityPanel.h"

namespace winhost {

namespace {

bool IsDialog(HWND window) {
    char name[16] = {};
    GetClassNameA(window, name, sizeof name);
    return lstrcmpA(name, "#32770") == 0;
}

// The focus may sit in a child of a stop, such as the edit field of a combo box.
bool Holds(HWND outer, HWND inner) { return inner && (outer == inner || IsChild(outer, inner)); }

// Where the focus is among stops, or -1.
int IndexOfFocus(const std::vector<HWND>& stops) {
    const HWND focus = GetFocus();
    for (std::size_t i = 0; i < stops.size(); ++i) {
        if (Holds(stops[i], focus)) return static_cast<int>(i);
    }
    return -1;
}

int Step(int at, int count, bool forward) {
    // Without a known place, forward starts at the first stop and back at the last. Adding count -
    // 1 steps back without a negative remainder: from 0 of 4, (0 + 3) % 4 = 3. count must not be
    // 0; Lists gives at least two.
    if (at < 0) return forward ? 0 : count - 1;
    return (at + (forward ? 1 : count - 1)) % count;
}

}  // namespace

std::vector<HWND> FocusOrder::PanelStops() const {
    std::vector<HWND> stops;
    for (const RollupPage& page : panel_.Pages()) {
        stops.push_back(page.header);
        if (page.rolledUp) continue;
        for (HWND control = GetWindow(page.dialog, GW_CHILD); control;
             control = GetWindow(control, GW_HWNDNEXT)) {
            const LONG style = GetWindowLongA(control, GWL_STYLE);
            if ((style & WS_TABSTOP) && (style & WS_VISIBLE) && IsWindowEnabled(control)) {
                stops.push_back(control);
            }
        }
    }
    return stops;
}

std::vector<HWND> FocusOrder::Lists() const {
    std::vector<HWND> lists = {nodes_.Window()};
    if (messages_.Visible()) lists.push_back(messages_.Window());
    lists.push_back(utilities_.ListWindow());
    return lists;
}

std::vector<HWND> FocusOrder::Stops() const {
    std::vector<HWND> stops = Lists();
    const std::vector<HWND> panel = PanelStops();
    stops.insert(stops.end(), panel.begin(), panel.end());
    return stops;
}

void FocusOrder::Focus(HWND control) {
    HWND parent = GetParent(control);
    if (Holds(panel_.Window(), control)) {
        lastInPanel_ = control;
        panel_.ShowControl(control);
    }
    // Through its dialog, which then knows where its focus is and draws its cues.
    if (parent && IsDialog(parent)) {
        SendMessageA(parent, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(control), TRUE);
    } else {
        SetFocus(control);
    }
    SendMessageA(GetAncestor(control, GA_ROOT), WM_CHANGEUISTATE,
                 MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS), 0);
}

void FocusOrder::Tab(bool forward) {
    const std::vector<HWND> stops = Stops();
    Focus(stops[Step(IndexOfFocus(stops), static_cast<int>(stops.size()), forward)]);
}

void FocusOrder::NextPane(bool forward) {
    const std::vector<HWND> panel = PanelStops();
    std::vector<HWND> panes = Lists();
    const int lists = static_cast<int>(panes.size());
    if (!panel.empty()) {
        // The remembered handle may belong to a page since closed or rolled up, so it counts only
        // while it is among the current stops.
        const bool remembered =
            std::find(panel.begin(), panel.end(), lastInPanel_) != panel.end();
        panes.push_back(remembered ? lastInPanel_ : panel.front());
    }
    int at = IndexOfFocus(Lists());
    // A mouse click moves the focus without Focus, so the place is noted here as well.
    if (at < 0 && Holds(panel_.Window(), GetFocus())) {
        lastInPanel_ = GetFocus();
        at = lists;
    }
    Focus(panes[Step(at, static_cast<int>(panes.size()), forward)]);
}

bool FocusOrder::EnterPanel() {
    const std::vector<HWND> panel = PanelStops();
    if (panel.empty()) return false;
    // The first control of a page, past the title above it.
    const auto control = std::find_if(panel.begin(), panel.end(),
                                      [](HWND stop) { return IsDialog(GetParent(stop)); });
    // With all pages rolled up there is no control, and the first title takes the focus.
    Focus(control != panel.end() ? *control : panel.front());
    return true;
}

}  // namespace winhost
