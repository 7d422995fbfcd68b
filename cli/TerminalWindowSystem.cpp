#include "cli/TerminalWindowSystem.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <istream>
#include <ostream>

namespace cli {

namespace fs = std::filesystem;

namespace {

const char* KindOf(unsigned style) {
    if (style & ui::kMbIconError) return "error";
    if (style & ui::kMbIconQuestion) return "question";
    return "info";
}

std::string Lowered(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// A path typed in the dialog: relative to the folder it starts in, and given the
// default extension when it has none.
std::string ResolveTyped(const std::string& typed, const ui::OpenFileRequest& request) {
    fs::path path(typed);
    if (path.is_relative() && !request.initialDir.empty()) path = request.initialDir / path;
    if (!path.has_extension() && !request.defaultExtension.empty())
        path += "." + request.defaultExtension;
    return path.string();
}

}  // namespace

TerminalWindowSystem::TerminalWindowSystem(TerminalSettings settings, std::istream& in,
                                           std::ostream& out)
    : settings_(std::move(settings)), in_(in), out_(out) {}

int TerminalWindowSystem::ShowMessageBox(HostWindow, const std::string& text,
                                         const std::string& caption, unsigned style) {
    out_ << caption << " " << KindOf(style) << ": " << text;
    if ((style & 0xF) != ui::kMbYesNo) {
        out_ << std::endl;
        return ui::kIdOk;
    }
    out_ << " [y/N] " << std::flush;
    const bool yes = settings_.answerYes || ReadYes();
    if (settings_.answerYes) out_ << "y" << std::endl;
    return yes ? ui::kIdYes : ui::kIdNo;
}

bool TerminalWindowSystem::ReadYes() {
    std::string line;
    if (!std::getline(in_, line)) {
        out_ << std::endl;
        return false;
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::string answer = Lowered(line);
    return answer == "y" || answer == "yes";
}

bool TerminalWindowSystem::RunOpenFileDialog(ui::OpenFileRequest& request) {
    const std::string path =
        settings_.tablePath.empty() ? AskForPath(request) : settings_.tablePath;
    if (path.empty()) return false;
    if (path.size() >= sizeof request.fileName) {
        // The host's dialog holds no longer path: say so rather than pass for a cancel.
        out_ << "chromabind: " << path << ": the path is longer than "
             << sizeof request.fileName - 1 << " bytes" << std::endl;
        return false;
    }
    std::strcpy(request.fileName, path.c_str());
    const std::string title = fs::path(path).filename().string();
    std::strncpy(request.fileTitle, title.c_str(), sizeof request.fileTitle - 1);
    return true;
}

std::string TerminalWindowSystem::AskForPath(const ui::OpenFileRequest& request) {
    if (!settings_.interactive) return std::string();
    const char* description = request.filter.c_str();
    const std::string folder = request.initialDir.empty() ? "." : request.initialDir;
    for (;;) {
        out_ << description << ", in " << folder << " (empty to cancel): " << std::flush;
        std::string typed;
        if (!std::getline(in_, typed)) return std::string();
        if (!typed.empty() && typed.back() == '\r') typed.pop_back();
        if (typed.empty()) return std::string();
        std::string path = ResolveTyped(typed, request);
        // As the dialog does, ask again rather than hand back a file that is not there.
        if (!(request.flags & ui::kOfnFileMustExist) || fs::is_regular_file(path)) return path;
        out_ << path << ": file does not exist" << std::endl;
    }
}

}  // namespace cli
