#pragma once
// A file's bytes whole in memory, followed by zeros for readers that look past the end:
// mapped where the system allows, read into pages of their own otherwise. Pages a reader
// is done with can be handed back, so a scene file of hundreds of megabytes never needs
// all of its bytes and all of its scene in memory at once.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "scenejson/GuardedMapping.h"
#include "scenejson/SceneRecord.h"
#include "scenejson/SceneSplice.h"

namespace scenejson {

class FileBytes {
public:
    // None when the file cannot be read whole, or is not a regular file.
    static std::unique_ptr<FileBytes> Read(const std::string& path, std::size_t padding);
    ~FileBytes();
    FileBytes(const FileBytes&) = delete;
    FileBytes& operator=(const FileBytes&) = delete;

    std::string_view Bytes() const { return {mapping_ ? mapping_->Data() : base_, size_}; }
    // The file as it was when it was read.
    const FileStamp& Stamp() const { return stamp_; }
    // Whether the file was cut short while its bytes were read: what was read past its
    // new end was zeros, and nothing of it can be trusted.
    bool CutShort() const { return mapping_ && mapping_->CutShort(); }
    // The bytes before offset are gone from memory: they must not be read afterwards.
    void Release(std::size_t offset);

private:
    FileBytes() = default;

    // The mapped file, or none and the pages the file was read into.
    std::unique_ptr<GuardedMapping> mapping_;
    char* base_ = nullptr;
    std::size_t size_ = 0;
    std::size_t reserved_ = 0;
    std::size_t released_ = 0;
    FileStamp stamp_;
};

// Reads size bytes at most from offset at of the open file; the count read, or -1.
long long ReadAt(int descriptor, char* into, std::size_t size, std::uint64_t at);

// A file read a window at a time, as it was when its scene was read.
class FileWindow final : public SpliceSource {
public:
    // None when the file cannot be opened or is not as stamp says.
    static std::unique_ptr<FileWindow> Open(const std::string& path, const FileStamp& stamp);
    ~FileWindow() override;
    FileWindow(const FileWindow&) = delete;
    FileWindow& operator=(const FileWindow&) = delete;

    std::uint64_t Size() const override { return size_; }
    std::string_view From(std::uint64_t from, std::size_t length) override;
    // Whether every byte asked for came, from a file still as stamp says.
    bool Intact() const;

private:
    FileWindow(int descriptor, FileStamp stamp) : descriptor_(descriptor), stamp_(stamp), size_(stamp.size) {}

    int descriptor_;
    FileStamp stamp_;
    std::uint64_t size_;
    std::vector<char> bytes_;
    std::uint64_t start_ = 0;
    std::size_t filled_ = 0;
    bool short_ = false;
};

}  // namespace scenejson
