#pragma once
// The system's message boxes, all captioned "Chromabind".
#include <string>

#include "ui/WindowSystem.h"

namespace ui {

extern const char* const kCaption;

// A Yes/No question: text followed by "\nContinue?". True for Yes only.
bool AskContinue(WindowSystem& system, HostWindow window, const std::string& text);
void ShowError(WindowSystem& system, HostWindow window, const std::string& text);
void ShowInfo(WindowSystem& system, HostWindow window, const std::string& text);

// A text with one "%d" replaced by count.
std::string WithCount(const char* format, long long count);

}  // namespace ui
