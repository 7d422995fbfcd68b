#pragma once
// Where the tests find the built plug-in: beside the test program.
#include <string>

// Full path of a file in the test program's folder.
std::string BesideTestProgram(const std::string& name);

std::string PluginPath();
