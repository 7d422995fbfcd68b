#pragma once
// Runs the built chromabind command in a folder of its own, as a user would.
#include <string>
#include <vector>

struct CommandResult {
    int status = -1;
    std::string out;
    std::string err;
};

// A fresh folder for one test, removed with everything in it afterwards.
class WorkFolder {
public:
    WorkFolder();
    ~WorkFolder();
    WorkFolder(const WorkFolder&) = delete;
    WorkFolder& operator=(const WorkFolder&) = delete;

    const std::string& Path() const { return path_; }
    // name inside the folder.
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }
    // Writes bytes to name inside the folder and answers its path.
    std::string Write(const std::string& name, const std::string& bytes) const;
    // Copies a file of the fixtures folder in; answers the copy's path.
    std::string CopyFixture(const std::string& name) const;

    // chromabind with args, run in this folder with empty standard input.
    CommandResult Run(const std::vector<std::string>& args) const;

private:
    std::string path_;
};

std::string ReadBytes(const std::string& path);

// The lines of text, without their line ends.
std::vector<std::string> LinesOf(const std::string& text);
