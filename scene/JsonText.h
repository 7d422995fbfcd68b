#pragma once
// Writing JSON text without recursion, so values of any depth can be written.
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace scene {

// Appends text as a JSON string. False, with out unusable, when text is not valid UTF-8.
bool AppendJsonString(std::string& out, std::string_view text);

// Appends value on one line: ", " between elements, ": " after keys.
void AppendJsonValue(std::string& out, const nlohmann::ordered_json& value);

}  // namespace scene
