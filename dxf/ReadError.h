#pragma once
// What went wrong while a drawing was read, and where: the caller decides how the user
// sees it; Text() gives the usual form.
#include <cstdint>
#include <string>

namespace dxf {

enum class ErrorKind {
    None,
    Open,     // the file could not be opened
    Read,     // the system failed while the file was read
    Syntax,   // the group-code stream itself is broken: truncated, not a number, ...
    Content,  // well-formed groups that make no drawing: a missing section end, a bad index
    Limit,    // the drawing would grow beyond the reader's limits
};

// A line (ASCII drawings, counted from 1) or a byte offset (binary drawings); none for
// errors that belong to the whole file.
struct Place {
    enum class Form { None, Line, Offset };
    Form form = Form::None;
    std::uint64_t value = 0;

    static Place Line(std::uint64_t line) { return {Form::Line, line}; }
    static Place Offset(std::uint64_t offset) { return {Form::Offset, offset}; }
    // "line 12", "byte 4096"; empty for none.
    std::string Text() const;
};

struct ReadError {
    ErrorKind kind = ErrorKind::None;
    std::string file;
    Place place;
    // What was expected or found, without the file and the place.
    std::string message;
    int systemError = 0;  // errno for Open and Read

    explicit operator bool() const { return kind != ErrorKind::None; }
    // "house.dxf: line 12: expected a group code, found "abc"", "a.dxf: cannot open: No such file or directory".
    std::string Text() const;
};

}  // namespace dxf
