#pragma once
// Keys the host does not understand, kept with their values so a written file holds
// everything that was read.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "scene/FileForm.h"

namespace scene {

struct ExtraMember {
    std::string key;
    nlohmann::ordered_json value;
    // How many known keys came before this one in the file.
    int knownKeysBefore = 0;
};

struct ExtraMembers {
    std::vector<ExtraMember> members;

    bool Has(const std::string& key) const;
};

}  // namespace scene
