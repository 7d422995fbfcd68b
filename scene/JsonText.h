#pragma once
// Writing JSON strings as the scene writer has them.
#include <string>
#include <string_view>

namespace scene {

// Appends text as a JSON string. False, with out unusable, when text is not valid UTF-8.
bool AppendJsonString(std::string& out, std::string_view text);

}  // namespace scene
