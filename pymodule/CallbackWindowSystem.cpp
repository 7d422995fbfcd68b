#include "pymodule/CallbackWindowSystem.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace pymodule {

namespace {

// The plug-in's box for a table that cannot be opened or read.
const char kErrorOpeningFile[] = "Error opening file!";

}  // namespace

int CallbackWindowSystem::ShowMessageBox(HostWindow, const std::string& text, const std::string&,
                                         unsigned style) {
    // The failed open or read that the box reports left its reason here.
    const int number = errno;
    if ((style & 0xF) == ui::kMbYesNo) return callbacks_.Ask(text) ? ui::kIdYes : ui::kIdNo;
    if (style & ui::kMbIconError) {
        callbacks_.ShowError(text);
        // The box names neither file nor reason; the host does, beside it.
        if (text == kErrorOpeningFile && !chosenPath_.empty() && number != 0)
            callbacks_.Note(chosenPath_ + ": " + std::strerror(number));
    } else {
        callbacks_.ShowInfo(text);
    }
    return ui::kIdOk;
}

bool CallbackWindowSystem::RunOpenFileDialog(ui::OpenFileRequest& request) {
    const std::string path = callbacks_.ChooseTable(request.initialDir);
    if (path.empty()) return false;
    if (path.size() >= sizeof request.fileName) {
        // The host's dialog holds no longer path: say so rather than pass for a cancel.
        callbacks_.Note(path + ": the path is longer than " +
                        std::to_string(sizeof request.fileName - 1) + " bytes");
        return false;
    }
    chosenPath_ = path;
    std::strcpy(request.fileName, path.c_str());
    const std::string title = std::filesystem::path(path).filename().string();
    std::strncpy(request.fileTitle, title.c_str(), sizeof request.fileTitle - 1);
    return true;
}

}  // namespace pymodule
