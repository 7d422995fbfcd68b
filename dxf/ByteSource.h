#pragma once
// Where the bytes of a drawing come from: a file read piece by piece, or text already in
// memory. A drawing of any size is never held whole.
#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

namespace dxf {

class ByteSource {
public:
    virtual ~ByteSource() = default;
    // Up to size bytes into buffer; 0 at the end or on failure.
    virtual std::size_t Read(char* buffer, std::size_t size) = 0;
    // errno of a failed read; 0 when the source simply ended.
    virtual int Failure() const { return 0; }
};

class TextSource final : public ByteSource {
public:
    explicit TextSource(std::string_view text) : text_(text) {}
    std::size_t Read(char* buffer, std::size_t size) override;

private:
    std::string_view text_;
};

class FileSource final : public ByteSource {
public:
    FileSource() = default;
    FileSource(const FileSource&) = delete;
    FileSource& operator=(const FileSource&) = delete;
    ~FileSource() override;

    // errno when the file cannot be opened, else 0.
    int Open(const std::string& path);
    std::size_t Read(char* buffer, std::size_t size) override;
    int Failure() const override { return failure_; }

private:
    std::FILE* file_ = nullptr;
    int failure_ = 0;
};

}  // namespace dxf
