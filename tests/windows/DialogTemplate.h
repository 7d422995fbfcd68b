#pragma once
// A dialog resource of a module, decoded from its binary template.
#include <windows.h>

#include <string>
#include <vector>

struct DialogItem {
    DWORD style = 0;
    short x = 0, y = 0, cx = 0, cy = 0;
    WORD id = 0;
    // "Button", "Static", ... for the system's classes, else the name as stored.
    std::string className;
    std::string text;
};

struct DialogTemplate {
    DWORD style = 0;
    short x = 0, y = 0, cx = 0, cy = 0;
    std::string title;
    WORD pointSize = 0;
    std::string typeface;
    std::vector<DialogItem> items;
};

// False when the module has no such dialog or it is not a plain DIALOG template.
bool LoadDialogTemplate(HMODULE module, int id, DialogTemplate& dialog);
