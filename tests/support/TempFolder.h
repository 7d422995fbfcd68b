#pragma once
// A fresh folder of its own for one test, removed with everything in it afterwards.
#include <filesystem>
#include <string>
#include <vector>

namespace support {

class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    // name inside the folder.
    std::string operator/(const std::string& name) const { return (path_ / name).string(); }
    // Writes bytes to name inside the folder and answers its path.
    std::string Write(const std::string& name, const std::string& bytes) const;
    // The names of the folder's entries, sorted.
    std::vector<std::string> Entries() const;

private:
    std::filesystem::path path_;
};

// Every byte of the file; empty for a file that cannot be read.
std::string ReadBytes(const std::filesystem::path& path);
// Replaces the file with bytes.
void WriteBytes(const std::filesystem::path& path, const std::string& bytes);

}  // namespace support
