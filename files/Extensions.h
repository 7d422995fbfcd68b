#pragma once
// The extensions of file names, which choose what a file is read and written as.
#include <string>
#include <string_view>

namespace files {

// ".obj" for "out/house.obj"; empty when the file name has none (".profile" has none).
std::string ExtensionOf(std::string_view path);
// Whether the file name's extension is extension (".json"), in any case.
bool HasExtension(std::string_view path, std::string_view extension);
// Whether path ends in ending (".glb"), in any case.
bool EndsInAnyCase(std::string_view path, std::string_view ending);

}  // namespace files
