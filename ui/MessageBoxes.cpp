/*
 * Builds the message texts and shows them through the WindowSystem passed in, so the caller
 * decides what really displays and answers a box.
 */
#include "ui/MessageBoxes.h"

namespace ui {

const char* const kCaption = "Chromabind";

bool AskContinue(WindowSystem& system, HostWindow window, const std::string& text) {
    const int answer =
        system.ShowMessageBox(window, text + "\nContinue?", kCaption, kMbYesNo | kMbIconQuestion);
    return answer == kIdYes;
}

void ShowError(WindowSystem& system, HostWindow window, const std::string& text) {
    system.ShowMessageBox(window, text, kCaption, kMbOk | kMbIconError);
}

void ShowInfo(WindowSystem& system, HostWindow window, const std::string& text) {
    system.ShowMessageBox(window, text, kCaption, kMbOk | kMbIconInformation);
}

std::string WithCount(const char* format, long long count) {
    // Plain replacement, not printf: a long long fits, only the first %d is replaced, and a text
    // without one comes back unchanged.
    std::string text(format);
    const auto at = text.find("%d");
    if (at != std::string::npos) text.replace(at, 2, std::to_string(count));
    return text;
}

}  // namespace ui
