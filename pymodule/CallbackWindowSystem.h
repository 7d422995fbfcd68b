#pragma once
// The window system of a host that answers through callbacks: each box becomes a
// question, an error or an information, and the open dialog the host's own file picker.
#include <string>

#include "pymodule/HostCallbacks.h"
#include "ui/WindowSystem.h"

namespace pymodule {

class CallbackWindowSystem final : public ui::WindowSystem {
public:
    explicit CallbackWindowSystem(Callbacks& callbacks) : callbacks_(callbacks) {}

    int ShowMessageBox(HostWindow owner, const std::string& text, const std::string& caption,
                       unsigned style) override;
    bool RunOpenFileDialog(ui::OpenFileRequest& request) override;
    unsigned long LastDialogError() override { return 0; }

    // The table file the dialog handed out last; empty before one was.
    const std::string& ChosenPath() const { return chosenPath_; }

private:
    Callbacks& callbacks_;
    std::string chosenPath_;
};

}  // namespace pymodule
