/*
 * Works on the text of a path alone, without asking the file system: HasExtension cuts the
 * extension out with ExtensionOf and leaves the comparison to EndsInAnyCase.
 */
#include "files/Extensions.h"

#include <cctype>

namespace files {

std::string ExtensionOf(std::string_view path) {
    const auto slash = path.find_last_of("/\\");
    const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    const auto dot = name.find_last_of('.');
    if (dot == std::string_view::npos || dot == 0) return std::string();
    return std::string(name.substr(dot));
}

bool HasExtension(std::string_view path, std::string_view extension) {
    const std::string own = ExtensionOf(path);
    // Equal sizes make the ending test a whole match: ".json" against "json" is 5 to 4 and fails.
    return own.size() == extension.size() && EndsInAnyCase(own, extension);
}

bool EndsInAnyCase(std::string_view path, std::string_view ending) {
    if (path.size() < ending.size()) return false;
    const std::string_view end = path.substr(path.size() - ending.size());
    for (std::size_t i = 0; i < ending.size(); ++i) {
        // A negative char would be outside what tolower accepts, hence the casts.
        if (std::tolower(static_cast<unsigned char>(end[i])) != std::tolower(static_cast<unsigned char>(ending[i]))) {
            return false;
        }
    }
    return true;
}

}  // namespace files
