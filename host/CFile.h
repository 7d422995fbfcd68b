#pragma once
// A C runtime file with its close on every way out. Every part links the host's
// declarations, so the one owner of a FILE lives beside them.
#include <cstdio>
#include <memory>

namespace cfile {

struct Closer {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

using File = std::unique_ptr<std::FILE, Closer>;

// Empty when the file cannot be opened; errno says why.
inline File Open(const char* path, const char* mode) { return File(std::fopen(path, mode)); }

// Closes the file at once; false when the close failed, as a close after a failed
// write does. The file is closed either way.
inline bool Close(File& file) { return file && std::fclose(file.release()) == 0; }

}  // namespace cfile
