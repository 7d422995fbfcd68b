#pragma once
// Where a drawing's reader stands when something goes wrong: its errors are the one file
// error (files::FileError), whose place is Place::Text().
#include <cstdint>
#include <string>

#include "files/FileError.h"

namespace dxf {

// The kinds of the one file error, by the name the reader's code gives them.
using ErrorKind = files::FileErrorKind;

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

}  // namespace dxf
