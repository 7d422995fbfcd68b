/*
 * Stands in for message boxes and the open dialog with lines printed to out_ and answers read from
 * in_. Boxes, questions and dialogs share stopReason_, which a caller reads afterwards to say why
 * a run ended early. A dialog that succeeds also sets chosenPath_, which a later error box uses to
 * name the file.
 */
#include "cli/TerminalWindowSystem.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <istream>
#include <ostream>

#include "cli/TablePrompt.h"

namespace cli {

namespace fs = std::filesystem;

namespace {

// The plug-in's box for a table that cannot be opened or read.
const char kErrorOpeningFile[] = "Error opening file!";

const char* KindOf(unsigned style) {
    if (style & ui::kMbIconError) return "error";
    if (style & ui::kMbIconQuestion) return "question";
    return "info";
}

std::string Lowered(std::string text) {
    // The lambda takes unsigned char because std::tolower is undefined for a negative char other
    // than EOF, as bytes above 127 can be.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

}  // namespace

TerminalWindowSystem::TerminalWindowSystem(TerminalSettings settings, std::istream& in,
                                           std::ostream& out)
    : settings_(std::move(settings)), in_(in), out_(out) {}

int TerminalWindowSystem::ShowMessageBox(HostWindow, const std::string& text,
                                         const std::string& caption, unsigned style) {
    // The failed open or read that the box reports left its reason here.
    const int number = errno;
    // Printing can change errno, so it is read before this line.
    out_ << caption << " " << KindOf(style) << ": " << text;
    // The low four bits select the buttons. A box without Yes and No returns at once and reads no
    // input.
    if ((style & 0xF) != ui::kMbYesNo) {
        out_ << std::endl;
        if (style & ui::kMbIconError) stopReason_ = "stopped by the error above";
        // The box names neither file nor reason; the command does, beside it.
        if (text == kErrorOpeningFile && !chosenPath_.empty() && number != 0)
            out_ << "chromabind: " << chosenPath_ << ": " << std::strerror(number) << std::endl;
        return ui::kIdOk;
    }
    out_ << " [y/N] " << std::flush;
    // With answerYes set, ReadYes is not called, so no line of input is used up; the y is printed
    // so that the output still shows an answer.
    const bool yes = settings_.answerYes || ReadYes();
    if (settings_.answerYes) out_ << "y" << std::endl;
    // ReadYes leaves its own reason when input has ended, and that more exact one is kept.
    if (!yes && stopReason_.empty()) stopReason_ = "stopped by the answer No";
    return yes ? ui::kIdYes : ui::kIdNo;
}

bool TerminalWindowSystem::ReadYes() {
    // A reason left by an earlier box must not outlive a question that is now answered Yes.
    stopReason_.clear();
    std::string line;
    if (!std::getline(in_, line)) {
        out_ << std::endl;
        stopReason_ = "stopped: no answer on standard input, taken as No";
        return false;
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::string answer = Lowered(line);
    return answer == "y" || answer == "yes";
}

bool TerminalWindowSystem::RunOpenFileDialog(ui::OpenFileRequest& request) {
    // The reason is set ahead of the attempt and cleared only once a path is accepted, so each
    // early return below leaves one behind.
    stopReason_ = "the table prompt was cancelled";
    if (settings_.tablePath.empty() && !settings_.interactive)
        stopReason_ = "no TABLE given, and no terminal to ask for one on";
    const std::string path =
        settings_.tablePath.empty() ? AskForPath(request) : settings_.tablePath;
    if (path.empty()) return false;
    // The terminating null needs a byte too: a field of 10 bytes takes a path of at most 9. The
    // std::strcpy below relies on this check.
    if (path.size() >= sizeof request.fileName) {
        // The host's dialog holds no longer path: say so rather than pass for a cancel.
        out_ << "chromabind: " << path << ": the path is longer than "
             << sizeof request.fileName - 1 << " bytes" << std::endl;
        stopReason_ = "stopped by the error above";
        return false;
    }
    stopReason_.clear();
    chosenPath_ = path;
    std::strcpy(request.fileName, path.c_str());
    const std::string title = fs::path(path).filename().string();
    std::strncpy(request.fileTitle, title.c_str(), sizeof request.fileTitle - 1);
    return true;
}

std::string TerminalWindowSystem::AskForPath(const ui::OpenFileRequest& request) {
    if (!settings_.interactive) return std::string();
    const char* home = std::getenv("HOME");
    // The loop ends at the end of input, on an empty answer, or with a path that is accepted; the
    // first two return an empty string, which the caller treats as a cancel.
    for (;;) {
        out_ << PromptText(request) << std::flush;
        std::string typed;
        if (!std::getline(in_, typed)) return std::string();
        const std::string answer = PathOfAnswer(typed, home ? home : "");
        if (answer.empty()) return std::string();
        const LookedFor looked = ResolveAnswer(answer, request);
        // As the dialog does, ask again rather than hand back a file that is not there.
        if (!(request.flags & ui::kOfnFileMustExist)) return looked.path;
        const std::string untaken = UntakenPathText(looked, request);
        if (untaken.empty()) return looked.path;
        out_ << untaken << std::endl;
    }
}

}  // namespace cli
