#pragma once
// The terminal's stand-in for the open dialog's file-name box: what it asks, how it
// reads an answer pasted or typed in the ways people do, and what it says about a file
// that is not there.
#include <string>

#include "ui/WindowSystem.h"

namespace cli {

// "ACI Material Table (*.aci), in FOLDER; a name without extension gets .txt (empty to
// cancel): ".
std::string PromptText(const ui::OpenFileRequest& request);

// The path an answer names: blanks around it trimmed, one pair of single or double
// quotes around it taken off, and a leading "~/" read as home (when home is not empty).
// Empty for an empty answer.
std::string PathOfAnswer(const std::string& answer, const std::string& home);

struct LookedFor {
    std::string path;
    // The dialog's default extension was added to a name without one.
    bool extensionAdded = false;
};

// As the dialog does: relative to the folder it starts in, and given the default
// extension when it has none.
LookedFor ResolveAnswer(const std::string& path, const ui::OpenFileRequest& request);

// The line for a path that names no file: the exact path in quotes, and the name with
// the filter's extension when that one is there.
std::string MissingFileText(const LookedFor& looked, const ui::OpenFileRequest& request);

// Why the dialog would not take the path it looked for, to ask again after saying so:
// longer than its buffer, a name the system refuses (too long), no file there; empty
// when the file is there.
std::string UntakenPathText(const LookedFor& looked, const ui::OpenFileRequest& request);

}  // namespace cli
