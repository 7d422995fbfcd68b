#pragma once
// Text collected in a buffer and, for a file, handed on in large pieces as it grows.
#include <cstdio>
#include <string>

namespace scene {

class TextOut {
public:
    // Without a file the text stays in Buffer().
    explicit TextOut(std::FILE* file = nullptr) : file_(file) {}

    std::string& Buffer() { return buffer_; }
    // Writes the buffer out once it is large; cheap to call often.
    void Flush(bool all = false);
    // The file's error number when a write failed, 0 otherwise.
    int Failure() const { return failure_; }

private:
    std::FILE* file_;
    std::string buffer_;
    int failure_ = 0;
};

}  // namespace scene
