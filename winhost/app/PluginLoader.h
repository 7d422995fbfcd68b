#pragma once
// Loads a plug-in library the way the host does and lists the utilities it offers.
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

class ClassDesc;

namespace winhost {

struct UtilityClass {
    ClassDesc* desc = nullptr;
    std::string category;
    std::string name;
};

class PluginLibrary {
public:
    // None when the file is not a loadable plug-in for this host; error then says why.
    static std::unique_ptr<PluginLibrary> Load(const std::string& path, std::string& error);
    ~PluginLibrary();
    PluginLibrary(const PluginLibrary&) = delete;
    PluginLibrary& operator=(const PluginLibrary&) = delete;

    HMODULE Module() const { return module_; }
    const std::string& Description() const { return description_; }
    // The public utility classes, by category and then class name.
    const std::vector<UtilityClass>& Utilities() const { return utilities_; }

private:
    explicit PluginLibrary(HMODULE module) : module_(module) {}

    HMODULE module_;
    std::string description_;
    std::vector<UtilityClass> utilities_;
};

}  // namespace winhost
