#pragma once
// What went wrong with a file a reader read or a writer wrote (a scene file, a drawing, a
// library, a glTF file): a kind a caller can act on, the place in the file, the system's
// error number, and one text for the user.
#include <ostream>
#include <string>

namespace files {

enum class FileErrorKind {
    None,
    // The file could not be opened, or a read of it failed.
    Open,
    Read,
    // The text is not of its format: not JSON, a broken group-code stream.
    Syntax,
    // Well-formed text that says no scene: a wrong type, a missing or repeated key, an
    // unknown material, a missing section end.
    Content,
    // The input would grow beyond the reader's limits, or beyond memory.
    Limit,
    // A text of the scene is not valid UTF-8 and cannot be written.
    Encoding,
    // Writing: the temporary file beside the target, its writing, the rename over the target.
    CreateTemporary,
    Write,
    Replace,
    // A file whose name names a format that no reader or writer takes.
    Format,
    // Something the reader or writer did not foresee, such as memory running out.
    Unexpected,
};

struct FileError {
    FileErrorKind kind = FileErrorKind::None;
    // The path or name of the file; empty for a scene text without one.
    std::string file;
    // "root.children[2].wire", "materials[1]", "line 3, column 7" or "byte 4096"; empty
    // for the file as a whole.
    std::string place;
    // What is wrong, where the kind alone does not say it.
    std::string detail;
    // errno of the system call that failed; 0 when none did.
    int number = 0;

    explicit operator bool() const { return kind != FileErrorKind::None; }
    // "scene.json: root.children[2].wire: expected ..." or "out.json: cannot write: ...".
    std::string Text() const;
};

// A failed system call's error: its kind, errno and the file it was about.
FileError SystemError(FileErrorKind kind, int number, std::string file = std::string());

std::ostream& operator<<(std::ostream& out, const FileError& error);

}  // namespace files
