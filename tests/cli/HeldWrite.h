#pragma once
// A child process traced from its start, held at the moment it is about to write to a
// file of interest, so that a test can end it there, in the middle of its output.
#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <string>

// Lets the child, which asked to be traced before its exec, run until it is about to
// write to a descriptor open on a file that writes accepts (what /proc/PID/fd/N links
// to); false when it ended first. The child is left stopped and traced.
bool HoldAtWrite(pid_t child, const std::function<bool(const std::filesystem::path& file)>& writes);

// Whether file is a temporary file of folder for the output named output: one without a
// name yet ("#INODE (deleted)"), or one named beside the output (".NAME.PID-N.tmp").
bool IsTemporaryFile(const std::filesystem::path& file, const std::filesystem::path& folder,
                     const std::string& output);
