/*
 * Shows the utilities under category headings in a list box and keeps at most one of them open.
 * Each list line has an entry in lines_, through which keys, typed letters and clicks tell a
 * utility from a heading. Clicks and Enter end in OpenAt, which closes the open utility before it
 * makes the next; the other keys only move the selection. Create comes before SetUtilities, which
 * fills the list window.
 */
#include "winhost/app/UtilityPanel.h"

#include <cctype>

#include "host/ClassDesc.h"
#include "host/UtilityObj.h"

namespace winhost {

bool UtilityPanel::Create(HWND parent) {
    // The list is not sorted by the system, since lines_ relies on the order in which lines are
    // added. It starts with no size, so the owner has to place it.
    list_ = CreateWindowExA(WS_EX_CLIENTEDGE, "ListBox", "",
                            WS_CHILD | WS_VISIBLE | WS_VSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT |
                                LBS_WANTKEYBOARDINPUT,
                            0, 0, 0, 0, parent, nullptr, GetModuleHandleA(nullptr), nullptr);
    if (!list_) return false;
    SendMessageA(list_, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)),
                 FALSE);
    return true;
}

void UtilityPanel::SetUtilities(std::vector<UtilityClass> utilities) {
    utilities_ = std::move(utilities);
    lines_.clear();
    SendMessageA(list_, LB_RESETCONTENT, 0, 0);
    std::string category;
    for (std::size_t i = 0; i < utilities_.size(); ++i) {
        const UtilityClass& utility = utilities_[i];
        // A heading goes in wherever the category differs from the one before, so utilities of a
        // category must be adjacent to share one. Categories A, A, B give lines_ the values -1, 0,
        // 1, -1, 2.
        if (i == 0 || utility.category != category) {
            category = utility.category;
            SendMessageA(list_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(category.c_str()));
            lines_.push_back(-1);
        }
        const std::string line = "    " + utility.name;
        SendMessageA(list_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.c_str()));
        lines_.push_back(static_cast<int>(i));
    }
}

bool UtilityPanel::Open(const std::string& name) {
    for (std::size_t i = 0; i < utilities_.size(); ++i) {
        if (utilities_[i].name == name) return OpenAt(i);
    }
    return false;
}

// index must be within utilities_. The open utility is known by its name, and asking for it again
// succeeds without making a new object. Otherwise it is closed first, so when the new one cannot
// be made, none is left open.
bool UtilityPanel::OpenAt(std::size_t index) {
    const UtilityClass& utility = utilities_[index];
    if (current_ && currentName_ == utility.name) return true;
    CloseUtility();
    if (!utility.desc->OkToCreate(ip_)) return false;
    auto* object = static_cast<UtilityObj*>(utility.desc->Create(0));
    if (!object) return false;
    // Set before BeginEditParams, so that a call back into the panel from there already finds the
    // new utility as the current one.
    current_ = object;
    currentName_ = utility.name;
    SelectCurrent();
    object->BeginEditParams(ip_, this);
    if (changed_) changed_(true);
    return true;
}

void UtilityPanel::CloseUtility() {
    if (!current_) return;
    UtilityObj* closing = current_;
    // Cleared before the utility is told to end, so a nested CloseUtility from EndEditParams
    // returns at once and the object is not let go twice.
    current_ = nullptr;
    currentName_.clear();
    closing->EndEditParams(ip_, this);
    closing->DeleteThis();
    SelectCurrent();
    if (changed_) changed_(false);
}

void UtilityPanel::SelectCurrent() {
    // Stays -1 when nothing is open, which takes the selection off the list.
    int selected = -1;
    for (std::size_t line = 0; line < lines_.size(); ++line) {
        const int index = lines_[line];
        if (current_ && index >= 0 && utilities_[index].name == currentName_) {
            selected = static_cast<int>(line);
        }
    }
    SendMessageA(list_, LB_SETCURSEL, selected, 0);
}

int UtilityPanel::UtilityAt(LRESULT line) const {
    // The list answers a missing selection with a negative number, which ends here as -1, the same
    // as a heading.
    if (line < 0 || line >= static_cast<LRESULT>(lines_.size())) return -1;
    return lines_[static_cast<std::size_t>(line)];
}

// The line of the utility next to line in the direction step, headings passed over; line
// itself when there is none.
int UtilityPanel::NextUtilityLine(int line, int step) const {
    for (int at = line + step; at >= 0 && at < static_cast<int>(lines_.size()); at += step) {
        if (lines_[static_cast<std::size_t>(at)] >= 0) return at;
    }
    return line;
}

int UtilityPanel::FocusedLine() const {
    // With nothing selected, the line under the caret counts as the place to move from.
    const LRESULT selected = SendMessageA(list_, LB_GETCURSEL, 0, 0);
    return static_cast<int>(selected >= 0 ? selected : SendMessageA(list_, LB_GETCARETINDEX, 0, 0));
}

int UtilityPanel::OnKey(int key) {
    const int count = static_cast<int>(lines_.size());
    const int at = FocusedLine();
    int to = -1;
    switch (key) {
    case VK_DOWN:
    case VK_NEXT:
        // From a heading the search starts one line back, so that it runs over the heading itself.
        to = NextUtilityLine(UtilityAt(at) >= 0 ? at : at - 1, +1);
        break;
    case VK_UP:
    case VK_PRIOR:
        to = NextUtilityLine(UtilityAt(at) >= 0 ? at : at + 1, -1);
        break;
    case VK_HOME:
        to = NextUtilityLine(-1, +1);
        break;
    case VK_END:
        to = NextUtilityLine(count, -1);
        break;
    case VK_RETURN:
        if (UtilityAt(at) >= 0) OpenAt(static_cast<std::size_t>(UtilityAt(at)));
        return -2;
    case VK_SPACE:
        // The list would select the line under its caret, a heading as well.
        return -2;
    default:
        return -1;
    }
    // Moving only selects; Enter opens.
    if (UtilityAt(to) >= 0) SendMessageA(list_, LB_SETCURSEL, to, 0);
    return -2;
}

void UtilityPanel::OnChar(char typed) {
    const int count = static_cast<int>(lines_.size());
    const int from = FocusedLine();
    // Starts after the focused line and wraps round, trying that line last: with 5 lines and the
    // focus on 3, the order is 4, 0, 1, 2, 3. Typing a letter again thus steps through the names
    // that share it. An empty list never reaches the remainder by zero.
    for (int step = 1; step <= count; ++step) {
        const int line = (from + step) % count;
        const int utility = UtilityAt(line);
        if (utility < 0) continue;
        const std::string& name = utilities_[static_cast<std::size_t>(utility)].name;
        if (!name.empty() && std::toupper(static_cast<unsigned char>(name[0])) ==
                                 std::toupper(static_cast<unsigned char>(typed))) {
            SendMessageA(list_, LB_SETCURSEL, line, 0);
            return;
        }
    }
}

bool UtilityPanel::OnCommand(HWND from, int code) {
    if (from != list_) return false;
    switch (code) {
    case LBN_SELCHANGE: {
        // Keys move the selection themselves: this is a click, which opens as the host's
        // utility buttons do.
        const int utility = UtilityAt(SendMessageA(list_, LB_GETCURSEL, 0, 0));
        if (utility >= 0) {
            OpenAt(static_cast<std::size_t>(utility));
        } else {
            // A click on a heading opens nothing; the selection goes back to the open utility, or
            // off when there is none.
            SelectCurrent();
        }
        break;
    }
    case LBN_DBLCLK: {
        const int utility = UtilityAt(SendMessageA(list_, LB_GETCURSEL, 0, 0));
        // The first click has normally opened the utility, and OpenAt then does nothing more; if
        // that failed, this tries again.
        if (utility >= 0) OpenAt(static_cast<std::size_t>(utility));
        break;
    }
    case LBN_SETFOCUS:
        // The focus cue goes on a utility, never on a heading.
        if (SendMessageA(list_, LB_GETCURSEL, 0, 0) < 0) {
            SendMessageA(list_, LB_SETCARETINDEX, NextUtilityLine(-1, +1), FALSE);
        }
        [[fallthrough]];
    case LBN_KILLFOCUS:
        // The list draws and takes back its cue by inverting pixels; a repaint in between
        // (a message box over it) would leave a cue behind.
        InvalidateRect(list_, nullptr, TRUE);
        break;
    default:
        break;
    }
    return true;
}

}  // namespace winhost
