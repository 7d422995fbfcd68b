#pragma once
// Stands in front of the command's window system while a run's summary may have to be
// told otherwise: the information boxes of the run (its summary is its only one) are
// held back instead of shown, to be shown as they were or dropped for a new count.
// Every other box and the open dialog pass through unchanged.
#include <string>
#include <utility>
#include <vector>

#include "ui/WindowSystem.h"

namespace cli {

class HeldSummary final : public ui::WindowSystem {
public:
    explicit HeldSummary(ui::WindowSystem& windows) : windows_(windows) {}

    void Hold() { holding_ = true; }
    // Shows what was held, and holds no more.
    void Release();
    // Forgets what was held, and holds no more.
    void Drop();

    int ShowMessageBox(HostWindow owner, const std::string& text, const std::string& caption,
                       unsigned style) override;
    bool RunOpenFileDialog(ui::OpenFileRequest& request) override {
        return windows_.RunOpenFileDialog(request);
    }
    unsigned long LastDialogError() override { return windows_.LastDialogError(); }

private:
    struct Box {
        HostWindow owner;
        std::string text;
        std::string caption;
        unsigned style;
    };

    ui::WindowSystem& windows_;
    bool holding_ = false;
    std::vector<Box> held_;
};

}  // namespace cli
