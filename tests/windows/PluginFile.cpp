/*
 * Cuts the running program's full path after its last slash or backslash and puts the file name
 * there.
 */
#include "tests/windows/PluginFile.h"

#include <windows.h>

std::string BesideTestProgram(const std::string& name) {
    char path[MAX_PATH];
    const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string folder(path, length);
    folder.erase(folder.find_last_of("\\/") + 1);
    return folder + name;
}

std::string PluginPath() { return BesideTestProgram("Chromabind.dlu"); }
