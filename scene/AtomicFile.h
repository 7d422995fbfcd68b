#pragma once
#include <cstdio>
#include <functional>
#include <string>

#include "scene/FileError.h"

namespace scene {

// Writes path through a temporary file in the same folder and a rename over path, so
// readers see the old file or the new one, never a part. produce writes the content
// and answers an error to give up. No error on success; on failure the error names
// path, the temporary file is gone and the old file is untouched.
FileError WriteFileAtomically(const std::string& path,
                              const std::function<FileError(std::FILE*)>& produce);

}  // namespace scene
