/*
 * Does the work of an open dialog in text, leaving the reading and printing to the caller.
 * PathOfAnswer cleans an answer, ResolveAnswer makes it the path to look for, and UntakenPathText
 * says why that path cannot be taken, or nothing when it can. LookedFor carries along whether an
 * extension was added, on which the hint in MissingFileText depends.
 */
#include "cli/TablePrompt.h"

#include <filesystem>
#include <system_error>

#include "tabletools/Wording.h"

namespace cli {

namespace fs = std::filesystem;

namespace {

// The first pattern of the filter ("*.aci"), as an extension: ".aci"; empty for none.
std::string FilterExtension(const ui::OpenFileRequest& request) {
    // The filter holds a description and a pattern with a zero byte between them; without that
    // byte there is no pattern.
    const std::size_t description = request.filter.find('\0');
    if (description == std::string::npos) return {};
    // Going through c_str() cuts the text at the pattern's own zero byte, which drops any further
    // pairs.
    const std::string pattern = request.filter.substr(description + 1).c_str();
    return pattern.rfind("*.", 0) == 0 ? pattern.substr(1) : std::string();
}

std::string Trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

}  // namespace

std::string PromptText(const ui::OpenFileRequest& request) {
    const std::string folder = request.initialDir.empty() ? "." : request.initialDir;
    // c_str() stops at the first zero byte, so only the description is shown.
    std::string text = request.filter.c_str();
    text += ", in " + folder;
    if (!request.defaultExtension.empty())
        text += "; a name without extension gets ." + request.defaultExtension;
    return text + " (empty to cancel): ";
}

std::string PathOfAnswer(const std::string& answer, const std::string& home) {
    std::string path = Trimmed(answer);
    // The length test keeps a lone quote from counting as both the opening and the closing one.
    // Quotes come off before "~/" is looked for, so a quoted home path is expanded too.
    if (path.size() >= 2 && (path.front() == '"' || path.front() == '\'') &&
        path.back() == path.front()) {
        path = path.substr(1, path.size() - 2);
    }
    // The slash is dropped with the tilde, because joining an absolute path would discard home.
    if (!home.empty() && path.rfind("~/", 0) == 0) path = (fs::path(home) / path.substr(2)).string();
    return path;
}

LookedFor ResolveAnswer(const std::string& path, const ui::OpenFileRequest& request) {
    fs::path resolved(path);
    if (resolved.is_relative() && !request.initialDir.empty())
        resolved = request.initialDir / resolved;
    LookedFor looked;
    if (!resolved.has_extension() && !request.defaultExtension.empty()) {
        // += adds to the file name itself, where / would start a new path component: "colours"
        // becomes "colours.txt". A name like "colours.v2" already has an extension and stays as it
        // is.
        resolved += "." + request.defaultExtension;
        looked.extensionAdded = true;
    }
    looked.path = resolved.string();
    return looked;
}

std::string MissingFileText(const LookedFor& looked, const ui::OpenFileRequest& request) {
    std::string text = tabletools::Quoted(looked.path) + ": file does not exist";
    const std::string extension = FilterExtension(request);
    // The hint makes sense only when the extension was not the user's own choice.
    if (!looked.extensionAdded || extension.empty()) return text;
    const fs::path other = fs::path(looked.path).replace_extension(extension);
    if (!fs::is_regular_file(other)) return text;
    return text + "; a name without extension gets ." + request.defaultExtension +
           ", and " + tabletools::Quoted(other.string()) + " is there: type its extension";
}

std::string UntakenPathText(const LookedFor& looked, const ui::OpenFileRequest& request) {
    std::error_code error;
    // The error_code form does not throw. A missing file or folder is left to MissingFileText
    // below; other errors, such as a name too long, are told in the system's words.
    const fs::file_status status = fs::status(looked.path, error);
    if (error && error != std::errc::no_such_file_or_directory && error != std::errc::not_a_directory)
        return tabletools::Quoted(looked.path) + ": cannot open: " + error.message();
    // A path of exactly the buffer's size is refused too, as the terminating zero needs the last
    // byte.
    if (looked.path.size() >= sizeof request.fileName) {
        return tabletools::Quoted(looked.path) + ": the path is longer than the " +
               std::to_string(sizeof request.fileName - 1) + " bytes the open dialog holds";
    }
    return fs::is_regular_file(status) ? std::string() : MissingFileText(looked, request);
}

}  // namespace cli
