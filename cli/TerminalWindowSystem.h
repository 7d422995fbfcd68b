#pragma once
// The window system of the command: boxes are printed on standard error, questions
// read their answer from standard input, and the open dialog is the TABLE argument
// or, on a terminal, a typed path.
#include <iosfwd>
#include <string>

#include "ui/WindowSystem.h"

namespace cli {

struct TerminalSettings {
    // Answer every question Yes without reading.
    bool answerYes = false;
    // The table file given on the command line; empty to ask for one.
    std::string tablePath;
    // Whether a path may be asked for (standard input is a terminal).
    bool interactive = false;
};

class TerminalWindowSystem : public ui::WindowSystem {
public:
    TerminalWindowSystem(TerminalSettings settings, std::istream& in, std::ostream& out);

    int ShowMessageBox(HostWindow owner, const std::string& text, const std::string& caption,
                       unsigned style) override;
    bool RunOpenFileDialog(ui::OpenFileRequest& request) override;
    unsigned long LastDialogError() override { return 0; }

    // The table file the dialog handed out last; empty before one was.
    const std::string& ChosenPath() const { return chosenPath_; }
    // Later dialogs hand out the file chosen last without asking, as for a TABLE given.
    void KeepChosenPath() { settings_.tablePath = chosenPath_; }
    // Why the run stopped, when a box, question or dialog stopped it: the last of them
    // that could have.
    const std::string& StopReason() const { return stopReason_; }

private:
    bool ReadYes();
    std::string AskForPath(const ui::OpenFileRequest& request);

    TerminalSettings settings_;
    std::istream& in_;
    std::ostream& out_;
    std::string chosenPath_;
    std::string stopReason_;
};

}  // namespace cli
