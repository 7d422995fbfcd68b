#pragma once
// The window-system seam on Windows: the system's own message boxes and open dialog.
#include <string>

#include "ui/WindowSystem.h"

namespace plugin {

class Win32WindowSystem : public ui::WindowSystem {
public:
    int ShowMessageBox(HostWindow owner, const std::string& text, const std::string& caption,
                       unsigned style) override;
    bool RunOpenFileDialog(ui::OpenFileRequest& request) override;
    unsigned long LastDialogError() override;
};

}  // namespace plugin
