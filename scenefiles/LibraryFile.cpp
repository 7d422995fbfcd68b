#include "scenefiles/LibraryFile.h"

#include <cerrno>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <utility>

#include <nlohmann/json.hpp>

#include "text/Hex.h"

namespace scenefiles {
namespace {

using nlohmann::json;

struct Problem {
    std::string place;
    std::string detail;
};

bool ReadFactor(const json& value, std::optional<double>& factor) {
    if (!value.is_number()) return false;
    const double number = value.get<double>();
    if (!(number >= 0.0 && number <= 1.0)) return false;
    factor = number;
    return true;
}

// Reads one member of a material object; the problem's detail when it is wrong.
std::string ReadMember(const std::string& key, const json& value, LibraryMaterial& material) {
    if (key == "name") {
        if (!value.is_string() || value.get_ref<const std::string&>().empty())
            return "expected a material name";
        material.name = value.get<std::string>();
    } else if (key == "color") {
        PackedColor color = 0;
        if (!value.is_string() || !text::ParseHexColour(value.get_ref<const std::string&>(), color))
            return "expected a colour \"#RRGGBB\"";
        material.look.color = color;
    } else if (key == "metallic") {
        if (!ReadFactor(value, material.look.metallic)) return "expected a number from 0 to 1";
    } else if (key == "roughness") {
        if (!ReadFactor(value, material.look.roughness)) return "expected a number from 0 to 1";
    } else {
        return "unknown key (name, color, metallic, roughness)";
    }
    return std::string();
}

bool ReadEntry(const json& entry, const std::string& place, LibraryMaterial& material, Problem& problem) {
    if (entry.is_string() && !entry.get_ref<const std::string&>().empty()) {
        material.name = entry.get<std::string>();
        return true;
    }
    if (!entry.is_object()) {
        problem = {place, "expected a material name or an object with a name"};
        return false;
    }
    for (const auto& [key, value] : entry.items()) {
        const std::string detail = ReadMember(key, value, material);
        if (!detail.empty()) {
            std::string where = place;
            where += '.';
            where += key;
            problem = {std::move(where), detail};
            return false;
        }
    }
    if (material.name.empty()) {
        problem = {place, "a material needs a name"};
        return false;
    }
    return true;
}

bool ReadEntries(const json& document, std::vector<LibraryMaterial>& materials, Problem& problem) {
    if (!document.is_array()) {
        problem = {"", "expected a list of materials"};
        return false;
    }
    std::set<std::string> names;
    for (std::size_t i = 0; i < document.size(); ++i) {
        const std::string place = "[" + std::to_string(i) + "]";
        LibraryMaterial material;
        if (!ReadEntry(document[i], place, material, problem)) return false;
        if (!names.insert(material.name).second) {
            problem = {place, "the material \"" + material.name + "\" is named twice"};
            return false;
        }
        materials.push_back(std::move(material));
    }
    return true;
}

// "line 3, column 7: syntax error ..." from the parser's message.
std::string SyntaxDetail(const json::parse_error& error) {
    const std::string what = error.what();
    const auto at = what.find(" at ");
    return at == std::string::npos ? what : what.substr(at + 4);
}

}  // namespace

LibraryRead ReadLibraryText(std::string_view text, const std::string& fileName) {
    LibraryRead read;
    read.error.file = fileName;
    json document;
    try {
        document = json::parse(text.begin(), text.end());
    } catch (const json::parse_error& error) {
        read.error.kind = files::FileErrorKind::Syntax;
        read.error.detail = SyntaxDetail(error);
        return read;
    }
    Problem problem;
    if (!ReadEntries(document, read.materials, problem)) {
        read.materials.clear();
        read.error.kind = files::FileErrorKind::Content;
        read.error.place = problem.place;
        read.error.detail = problem.detail;
        return read;
    }
    read.error = {};
    return read;
}

LibraryRead ReadLibraryFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        LibraryRead read;
        read.error = files::SystemError(files::FileErrorKind::Open, errno, path);
        return read;
    }
    std::ostringstream text;
    text << file.rdbuf();
    if (file.bad()) {
        LibraryRead read;
        read.error.kind = files::FileErrorKind::Read;
        read.error.file = path;
        return read;
    }
    return ReadLibraryText(text.str(), path);
}

void ApplyLibrary(scene::Scene& scene, const std::vector<LibraryMaterial>& materials) {
    scene::MaterialLibrary& library = scene.Library();
    for (const LibraryMaterial& named : materials) {
        const int position = library.FindMtlByName(named.name.c_str());
        scene::Material& material =
            position >= 0 ? library.At(static_cast<std::size_t>(position)) : library.Add(named.name);
        scene::MaterialLook look = material.Look();
        if (named.look.color) look.color = named.look.color;
        if (named.look.metallic) look.metallic = named.look.metallic;
        if (named.look.roughness) look.roughness = named.look.roughness;
        material.SetLook(look);
    }
}

}  // namespace scenefiles
