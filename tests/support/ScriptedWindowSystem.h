#pragma once
// A window system for tests: answers come from a script, one per box or dialog, and
// everything shown is recorded.
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "ui/WindowSystem.h"

struct RecordedBox {
    HostWindow owner;
    std::string text;
    std::string caption;
    unsigned style;
};

struct RecordedDialog {
    HostWindow owner;
    HostModule module;
    std::string filter;
    int filterIndex;
    std::string initialDir;
    unsigned long flags;
    std::string defaultExtension;
    unsigned fileNameSize;
    unsigned fileTitleSize;
    bool fileNameStartedEmpty;
};

class ScriptedWindowSystem : public ui::WindowSystem {
public:
    // Next answers of questions (ui::kIdYes or ui::kIdNo). OK boxes need none; a
    // question without a scripted answer fails the test and answers No.
    std::deque<int> boxAnswers;
    // Next answers of the open dialog: a path, or empty text for a cancel.
    std::deque<std::string> dialogAnswers;

    // Called as each box comes up, before it is answered.
    std::function<void(const RecordedBox&)> onBox;

    std::vector<RecordedBox> boxes;
    std::vector<RecordedDialog> dialogs;

    // Queues n answers of the same button.
    void Answer(int button, int n = 1);
    // Texts of the recorded boxes, in order.
    std::vector<std::string> Texts() const;

    int ShowMessageBox(HostWindow owner, const std::string& text, const std::string& caption,
                       unsigned style) override;
    bool RunOpenFileDialog(ui::OpenFileRequest& request) override;
    unsigned long LastDialogError() override { return 0; }
};
