#pragma once
// A finding about a table or a scene, printed the way compilers print theirs, so
// people read it and grep, editors and build tools find the line.
#include <string>
#include <vector>

enum class Severity { Error, Warning, Note };

struct Diagnostic {
    Severity severity = Severity::Error;
    std::string file;
    // 1-based; 0 for the file as a whole.
    long line = 0;
    std::string message;
    // Printed right after it, like a compiler's "note:" lines.
    std::vector<Diagnostic> notes;
};

// "FILE:LINE: error: message" (without a line, "FILE: error: message"), one line
// each for the diagnostic and its notes, every one ending in a line end.
std::string FormatDiagnostic(const Diagnostic& diagnostic);

// A space up to '~' and every byte from 0x80 on: the host's 8-bit text.
bool IsPrintableByte(unsigned char byte);

// text in double quotes, with \" \\ \t \r \n and \xNN for bytes that are not printable,
// so a message shows exactly what the file holds.
std::string Quoted(const std::string& text);

// "1 node" or "3 nodes".
std::string CountOf(long long count, const char* singular, const char* plural);
