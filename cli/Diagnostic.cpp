/*
 * Turns findings into compiler-style text lines and supplies the small helpers that quote text and
 * word counts for messages. The functions keep no state and return new values.
 */
#include "cli/Diagnostic.h"

#include <cstdio>

namespace {

const char* WordOf(Severity severity) {
    switch (severity) {
        case Severity::Error: return "error";
        case Severity::Warning: return "warning";
        case Severity::Note: return "note";
    }
    return "error";
}

void AppendLine(std::string& out, const Diagnostic& diagnostic) {
    out += diagnostic.file;
    if (diagnostic.line > 0) out += ":" + std::to_string(diagnostic.line);
    out += ": ";
    out += WordOf(diagnostic.severity);
    out += ": ";
    out += diagnostic.message;
    out += '\n';
}

}  // namespace

std::string FormatDiagnostic(const Diagnostic& diagnostic) {
    std::string out;
    AppendLine(out, diagnostic);
    // Notes are one level deep: a note's own notes are not printed.
    for (const Diagnostic& note : diagnostic.notes) AppendLine(out, note);
    return out;
}

bool IsPrintableByte(unsigned char byte) { return byte >= 0x20 && byte != 0x7F; }

std::string Quoted(const std::string& text) {
    std::string out = "\"";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // Each named case continues the for loop, so only the remaining bytes reach the printable
        // test below.
        switch (c) {
            case '"': out += "\\\""; continue;
            case '\\': out += "\\\\"; continue;
            case '\t': out += "\\t"; continue;
            case '\r': out += "\\r"; continue;
            case '\n': out += "\\n"; continue;
            default: break;
        }
        if (IsPrintableByte(byte)) {
            out += c;
        } else {
            // Backslash, x, two hex digits and the closing zero make five: byte 7 becomes \x07.
            char escape[5];
            std::snprintf(escape, sizeof escape, "\\x%02X", byte);
            out += escape;
        }
    }
    return out + "\"";
}

std::string CountOf(long long count, const char* singular, const char* plural) {
    return std::to_string(count) + " " + (count == 1 ? singular : plural);
}
