/*
 * Turns a failure into one text for the user. SystemError only records kind, number and file; the
 * words are made when Text is called, which takes them from the kind and the number if detail is
 * empty.
 */
#include "files/FileError.h"

#include <cerrno>
#include <cstring>
#include <utility>

namespace files {

FileError SystemError(FileErrorKind kind, int number, std::string file) {
    FileError error;
    error.kind = kind;
    error.number = number;
    error.file = std::move(file);
    return error;
}

namespace {

// Number 0 would be worded as success, so it is told as EIO.
std::string Reason(int number) { return std::strerror(number != 0 ? number : EIO); }

// The kind's own words, for the kinds whose detail the system gives.
std::string Wording(const FileError& error) {
    switch (error.kind) {
        case FileErrorKind::Open: return "cannot open: " + Reason(error.number);
        case FileErrorKind::Read:
            // Here 0 adds no reason, rather than the EIO that Reason would put in its place.
            return error.number != 0 ? "cannot be read: " + Reason(error.number) : "cannot be read";
        case FileErrorKind::CreateTemporary:
            return "cannot create a temporary file beside it: " + Reason(error.number);
        case FileErrorKind::Write: return "cannot write: " + Reason(error.number);
        case FileErrorKind::Replace: return "cannot replace it: " + Reason(error.number);
        default: return std::string();
    }
}

void Append(std::string& text, const std::string& part) {
    // Skipping empty parts keeps stray separators out: "a.json", no place and "bad" give "a.json:
    // bad".
    if (part.empty()) return;
    if (!text.empty()) text += ": ";
    text += part;
}

}  // namespace

std::string FileError::Text() const {
    if (kind == FileErrorKind::None) return std::string();
    std::string text;
    Append(text, file);
    Append(text, place);
    Append(text, detail.empty() ? Wording(*this) : detail);
    return text;
}

std::ostream& operator<<(std::ostream& out, const FileError& error) { return out << error.Text(); }

}  // namespace files
