#pragma once
// Text collected in a buffer and, for a file, handed on in large pieces as it grows.
#include <cstdio>
#include <string>
#include <string_view>

namespace files {

class TextOut {
public:
    // Without a file the text stays in Buffer().
    explicit TextOut(std::FILE* file = nullptr) : file_(file) {}

    std::string& Buffer() { return buffer_; }
    // Adds bytes; large pieces go to the file straight from where they are.
    void Append(std::string_view bytes);
    // Writes the buffer out once it is large; cheap to call often.
    void Flush(bool all = false);
    // Everything written so far is gone, the file emptied; false (with Failure() set)
    // when the file could not be emptied.
    bool Discard();
    // The file's error number when a write failed, 0 otherwise.
    int Failure() const { return failure_; }

private:
    void Write(std::string_view bytes);

    std::FILE* file_;
    std::string buffer_;
    int failure_ = 0;
};

}  // namespace files
