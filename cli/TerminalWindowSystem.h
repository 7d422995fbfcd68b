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

private:
    bool ReadYes();
    std::string AskForPath(const ui::OpenFileRequest& request);

    TerminalSettings settings_;
    std::istream& in_;
    std::ostream& out_;
};

}  // namespace cli
