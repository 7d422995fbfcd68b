#pragma once
#include <cstdio>
#include <functional>
#include <string>

namespace scene {

// Writes path through a temporary file in the same folder and a rename over path, so
// readers see the old file or the new one, never a part. produce writes the content
// and answers an error text to give up. Empty on success; on failure the error names
// path, the temporary file is gone and the old file is untouched.
std::string WriteFileAtomically(const std::string& path,
                                const std::function<std::string(std::FILE*)>& produce);

}  // namespace scene
