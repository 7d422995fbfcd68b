/*
 * Records each box and open dialog, then answers it from the front of a queue that the test filled
 * beforehand. A question or dialog that finds its queue empty fails the running test but still
 * returns an answer, so the code under test goes on.
 */
#include "tests/support/ScriptedWindowSystem.h"

#include <gtest/gtest.h>

#include <cstring>

void ScriptedWindowSystem::Answer(int button, int n) {
    for (int i = 0; i < n; ++i) boxAnswers.push_back(button);
}

std::vector<std::string> ScriptedWindowSystem::Texts() const {
    std::vector<std::string> texts;
    for (const auto& box : boxes) texts.push_back(box.text);
    return texts;
}

int ScriptedWindowSystem::ShowMessageBox(HostWindow owner, const std::string& text,
                                         const std::string& caption, unsigned style) {
    boxes.push_back({owner, text, caption, style});
    if (onBox) onBox(boxes.back());
    // An OK box takes the front answer only if it is kIdOk; a kIdYes queued for a later question
    // stays where it is.
    if ((style & 0xF) == ui::kMbOk) {
        if (!boxAnswers.empty() && boxAnswers.front() == ui::kIdOk) boxAnswers.pop_front();
        return ui::kIdOk;
    }
    if (boxAnswers.empty()) {
        ADD_FAILURE() << "unexpected question: " << text;
        return ui::kIdNo;
    }
    const int answer = boxAnswers.front();
    boxAnswers.pop_front();
    return answer;
}

bool ScriptedWindowSystem::RunOpenFileDialog(ui::OpenFileRequest& request) {
    dialogs.push_back({request.owner, request.module, request.filter, request.filterIndex,
                       request.initialDir, request.flags, request.defaultExtension,
                       static_cast<unsigned>(sizeof request.fileName),
                       static_cast<unsigned>(sizeof request.fileTitle),
                       request.fileName[0] == '\0'});
    if (dialogAnswers.empty()) {
        ADD_FAILURE() << "unexpected open-file dialog";
        return false;
    }
    const std::string path = dialogAnswers.front();
    dialogAnswers.pop_front();
    if (path.empty()) return false;
    // strncpy is given one byte less than the buffer and leaves the last one alone, so that byte
    // must come in as zero to end a path that fills the rest.
    std::strncpy(request.fileName, path.c_str(), sizeof request.fileName - 1);
    const auto slash = path.find_last_of('/');
    const std::string title = slash == std::string::npos ? path : path.substr(slash + 1);
    std::strncpy(request.fileTitle, title.c_str(), sizeof request.fileTitle - 1);
    return true;
}
