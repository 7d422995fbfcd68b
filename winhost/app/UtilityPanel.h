#pragma once
// The utility command panel: the list of the loaded utilities by category, and the one
// utility that is open.
#include <windows.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "host/Interface.h"
#include "winhost/app/PluginLoader.h"

class UtilityObj;

namespace winhost {

class UtilityPanel : public IUtil {
public:
    explicit UtilityPanel(Interface& ip) : ip_(&ip) {}
    UtilityPanel(const UtilityPanel&) = delete;
    UtilityPanel& operator=(const UtilityPanel&) = delete;

    bool Create(HWND parent);
    // Called once a utility has opened (true) or closed (false).
    void OnOpenOrClose(std::function<void(bool opened)> changed) { changed_ = std::move(changed); }
    HWND ListWindow() const { return list_; }
    void SetUtilities(std::vector<UtilityClass> utilities);
    const std::vector<UtilityClass>& Utilities() const { return utilities_; }

    // The host interface the utilities opened from now on are given; one that stands in
    // front of the window's own host sees every call a utility makes.
    void SetHost(Interface& ip) { ip_ = &ip; }
    // Closes the open utility, then opens this one; false when it cannot be made.
    bool Open(const std::string& name);
    // The host's close: the utility ends editing and is let go.
    void CloseUtility() override;
    UtilityObj* Current() const { return current_; }
    const std::string& CurrentName() const { return currentName_; }

    // The list's notifications, sent to the parent as WM_COMMAND.
    bool OnCommand(HWND from, int code);
    // A key pressed in the list (WM_VKEYTOITEM): arrows, Page Up and Down, Home and End
    // move the selection between utilities, over the category headings; Enter opens the
    // selected one. The answer for the list: -2 when handled, -1 otherwise.
    int OnKey(int key);
    // A character typed in the list: the next utility whose name starts with it.
    void OnChar(char typed);

private:
    int UtilityAt(LRESULT line) const;
    int NextUtilityLine(int line, int step) const;
    int FocusedLine() const;
    bool OpenAt(std::size_t index);
    void SelectCurrent();

    Interface* ip_;
    HWND list_ = nullptr;
    std::vector<UtilityClass> utilities_;
    // For each line of the list: the utility it names, or -1 for a category heading.
    std::vector<int> lines_;
    UtilityObj* current_ = nullptr;
    std::string currentName_;
    std::function<void(bool)> changed_;
};

}  // namespace winhost
