#pragma once
// Keys the host does not understand, kept with their values so a written file holds
// everything that was read.
#include <string>
#include <vector>

#include "scenejson/FileForm.h"

namespace scenejson {

struct ExtraMember {
    std::string key;
    // The value's bytes as the file has them: numbers keep every digit they were written
    // with, whatever a double could hold.
    std::string text;
    // How many known keys came before this one in the file.
    int knownKeysBefore = 0;
};

struct ExtraMembers {
    std::vector<ExtraMember> members;

    bool Has(const std::string& key) const;
};

}  // namespace scenejson
