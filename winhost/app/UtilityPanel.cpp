#include "winhost/app/UtilityPanel.h"

#include "host/ClassDesc.h"
#include "host/UtilityObj.h"

namespace winhost {

bool UtilityPanel::Create(HWND parent) {
    list_ = CreateWindowExA(WS_EX_CLIENTEDGE, "ListBox", "",
                            WS_CHILD | WS_VISIBLE | WS_VSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT,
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

bool UtilityPanel::OpenAt(std::size_t index) {
    const UtilityClass& utility = utilities_[index];
    if (current_ && currentName_ == utility.name) return true;
    CloseUtility();
    if (!utility.desc->OkToCreate(ip_)) return false;
    auto* object = static_cast<UtilityObj*>(utility.desc->Create(0));
    if (!object) return false;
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
    current_ = nullptr;
    currentName_.clear();
    closing->EndEditParams(ip_, this);
    closing->DeleteThis();
    SelectCurrent();
    if (changed_) changed_(false);
}

void UtilityPanel::SelectCurrent() {
    int selected = -1;
    for (std::size_t line = 0; line < lines_.size(); ++line) {
        const int index = lines_[line];
        if (current_ && index >= 0 && utilities_[index].name == currentName_) {
            selected = static_cast<int>(line);
        }
    }
    SendMessageA(list_, LB_SETCURSEL, selected, 0);
}

bool UtilityPanel::OnCommand(HWND from, int code) {
    if (from != list_) return false;
    if (code == LBN_SELCHANGE) {
        const LRESULT line = SendMessageA(list_, LB_GETCURSEL, 0, 0);
        if (line >= 0 && line < static_cast<LRESULT>(lines_.size()) && lines_[line] >= 0) {
            OpenAt(static_cast<std::size_t>(lines_[line]));
        } else {
            SelectCurrent();
        }
    }
    return true;
}

}  // namespace winhost
