/*
 * Turns a JSON list into named materials and merges such lists into a scene's library. Both
 * readers go through ReadLibrary, which takes the parsing as a callable, walks the list entry by
 * entry and member by member, and turns the parser's exceptions into a FileError. The first
 * problem found ends the walk and drops the materials read so far. ApplyLibrary is a separate
 * step, so reading a library never touches a scene.
 */
#include "scenefiles/LibraryFile.h"

#include <array>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <new>
#include <iterator>
#include <set>
#include <system_error>
#include <utility>

#include <nlohmann/json.hpp>

#include "gltf/ImageFile.h"
#include "scene/LookRules.h"
#include "text/Hex.h"

namespace scenefiles {
namespace {

using nlohmann::json;
namespace look_rules = scene::look_rules;

// What was wrong and where inside the document, as "[2].color"; the place is empty when the
// document as a whole is wrong. ReadLibrary copies both into the FileError.
struct Problem {
    std::string place;
    std::string detail;
};

// The output is set only after every test has passed, so a false leaves it as it was; ReadColour
// and ReadTileSize keep the same rule.
bool ReadFactor(const json& value, std::optional<double>& factor) {
    if (!value.is_number()) return false;
    const double number = value.get<double>();
    if (!look_rules::IsFraction(number)) return false;
    factor = number;
    return true;
}

bool ReadColour(const json& value, std::optional<PackedColor>& colour) {
    PackedColor read = 0;
    // get_ref throws on anything but a string, so is_string has to be tested first. A throw would
    // end in ReadLibrary's general handler and be told as a number too large.
    if (!value.is_string() || !text::ParseHexColour(value.get_ref<const std::string&>(), read)) return false;
    colour = read;
    return true;
}

bool ReadTileSize(const json& value, std::optional<std::array<double, 2>>& size) {
    if (!value.is_array() || value.size() != 2) return false;
    std::array<double, 2> sides{};
    // Both sides are gathered in a local array, so [2, "x"] fails without leaving a half-filled
    // size.
    for (std::size_t i = 0; i < 2; ++i) {
        if (!value[i].is_number() || !look_rules::IsTileSide(value[i].get<double>())) return false;
        sides[i] = value[i].get<double>();
    }
    size = sides;
    return true;
}

// Reads one member of a material object; the problem's detail when it is wrong. folder:
// the library file's, which a texture's name is relative to.
std::string ReadMember(const std::string& key, const json& value, const std::string& folder,
                       LibraryMaterial& material) {
    scene::MaterialLook& look = material.look;
    if (key == "name") {
        // An empty name is refused here because ReadEntry takes an empty material.name to mean
        // that no name was given.
        if (!value.is_string() || value.get_ref<const std::string&>().empty()) return look_rules::kExpectName;
        material.name = value.get<std::string>();
    } else if (key == "color" || key == "emissive") {
        if (!ReadColour(value, key == "color" ? look.color : look.emissive)) return look_rules::kExpectColour;
    } else if (key == "metallic" || key == "roughness" || key == "opacity") {
        auto& factor = key == "metallic" ? look.metallic : key == "roughness" ? look.roughness : look.opacity;
        if (!ReadFactor(value, factor)) return look_rules::kExpectFraction;
    } else if (key == "texture") {
        if (!value.is_string() || value.get_ref<const std::string&>().empty()) return look_rules::kExpectTexture;
        look.texture = scene::TextureIn(folder, value.get<std::string>());
    } else if (key == "size") {
        if (!ReadTileSize(value, look.size)) return look_rules::kExpectSize;
    } else if (key == "doubleSided") {
        if (!value.is_boolean()) return look_rules::kExpectBoolean;
        look.doubleSided = value.get<bool>();
    } else {
        // An unknown key is an error, not ignored, so a misspelt "colour" is told instead of
        // silently leaving the material without its colour.
        return std::string("unknown key (") + look_rules::kKeyList + ")";
    }
    return std::string();
}

bool ReadEntry(const json& entry, const std::string& place, const std::string& folder, LibraryMaterial& material,
               Problem& problem) {
    // A plain string is short for an object with only a name. An empty string falls through to the
    // next test and is refused there, as a number would be.
    if (entry.is_string() && !entry.get_ref<const std::string&>().empty()) {
        material.name = entry.get<std::string>();
        return true;
    }
    if (!entry.is_object()) {
        problem = {place, "expected a material name or an object with a name"};
        return false;
    }
    for (const auto& [key, value] : entry.items()) {
        const std::string detail = ReadMember(key, value, folder, material);
        if (!detail.empty()) {
            std::string where = place;
            where += '.';
            where += key;
            problem = {std::move(where), detail};
            return false;
        }
    }
    // Tested after the loop, since the name need not be the first member read.
    if (material.name.empty()) {
        problem = {place, "a material needs a name"};
        return false;
    }
    // The image is checked now, so that a missing or wrong file is told with its place.
    if (material.look.texture) {
        const std::string error = gltf::CheckImageFile(material.look.texture->file);
        if (!error.empty()) {
            problem = {place + ".texture", material.look.texture->written + ": " + error};
            return false;
        }
    }
    return true;
}

// On failure materials still holds the entries before the bad one; ReadLibrary clears them.
bool ReadEntries(const json& document, const std::string& folder, std::vector<LibraryMaterial>& materials,
                 Problem& problem) {
    if (!document.is_array()) {
        problem = {"", "expected a list of materials"};
        return false;
    }
    std::set<std::string> names;
    for (std::size_t i = 0; i < document.size(); ++i) {
        const std::string place = "[" + std::to_string(i) + "]";
        LibraryMaterial material;
        if (!ReadEntry(document[i], place, folder, material, problem)) return false;
        // Names are compared exactly, and the place told is that of the second use. Let through,
        // both entries would be merged into one material by ApplyLibrary, the later look over the
        // earlier.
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
    // Drops the exception's id and the words before the position by keeping what follows the first
    // " at "; the 4 is the length of that text. A message without it is kept whole.
    const std::string what = error.what();
    const auto at = what.find(" at ");
    return at == std::string::npos ? what : what.substr(at + 4);
}

// "the number 1e400 is too large" from "[json.exception.out_of_range.406] number
// overflow parsing '1e400'", the parser's only failure besides a syntax error.
std::string OverflowDetail(const std::string& what) {
    // Searching from both ends finds the quotes around the number. A single quote gives open ==
    // close, which the next test also catches.
    const auto open = what.find('\'');
    const auto close = what.rfind('\'');
    if (open == std::string::npos || close <= open) return "a number is too large";
    return "the number " + what.substr(open + 1, close - open - 1) + " is too large";
}

// A library of what parse makes of the file's text, or the reason it makes none.
template <typename Parse>
LibraryRead ReadLibrary(const std::string& fileName, Parse parse) {
    LibraryRead read;
    read.error.file = fileName;
    try {
        // Called inside the try, so that whatever the callable throws while parsing is handled
        // below.
        const json document = parse();
        Problem problem;
        const std::string folder = std::filesystem::path(fileName).parent_path().string();
        if (!ReadEntries(document, folder, read.materials, problem)) {
            read.materials.clear();
            read.error.kind = files::FileErrorKind::Content;
            read.error.place = problem.place;
            read.error.detail = problem.detail;
            return read;
        }
    } catch (const json::parse_error& error) {
        // parse_error derives from json::exception, so its handler has to come before the general
        // one; the other way round, syntax errors would be told as numbers too large.
        read.error.kind = files::FileErrorKind::Syntax;
        read.error.detail = SyntaxDetail(error);
        return read;
    } catch (const json::exception& error) {
        read.error.kind = files::FileErrorKind::Syntax;
        read.error.detail = OverflowDetail(error.what());
        return read;
    } catch (const std::bad_alloc&) {
        // Replacing the whole result frees the materials gathered so far before the error's text
        // is built, and is why the file name is set again.
        read = LibraryRead();
        read.error.kind = files::FileErrorKind::Read;
        read.error.file = fileName;
        read.error.detail = "cannot read: not enough memory for a library this large";
        return read;
    }
    // Clears the file name that was set at the start for the failure paths, so that a success
    // carries a default error.
    read.error = {};
    return read;
}

}  // namespace

LibraryRead ReadLibraryText(std::string_view text, const std::string& fileName) {
    return ReadLibrary(fileName, [&] { return json::parse(text.begin(), text.end()); });
}

LibraryRead ReadLibraryFile(const std::string& path) {
    LibraryRead read;
    // With an error_code the test does not throw: a path that does not exist gives false and is
    // left for the open below to report.
    std::error_code status;
    // A folder opens as a stream that reads nothing, which would pass for empty text.
    if (std::filesystem::is_directory(path, status)) {
        read.error = files::SystemError(files::FileErrorKind::Open, EISDIR, path);
        return read;
    }
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        read.error = files::SystemError(files::FileErrorKind::Open, errno, path);
        return read;
    }
    // Parsed as it is read: a file without end (/dev/zero) fails at its first byte.
    read = ReadLibrary(path, [&] { return json::parse(file); });
    // To the parser, a read that fails midway looks like the end of the text. bad() tells the two
    // apart, and the read error replaces the syntax error that came of it.
    if (file.bad()) read.error = files::SystemError(files::FileErrorKind::Read, EIO, path);
    return read;
}

void ApplyLibrary(scene::Scene& scene, const std::vector<LibraryMaterial>& materials) {
    scene::MaterialLibrary& library = scene.Library();
    for (const LibraryMaterial& named : materials) {
        // A negative position means that the library has no material of this name yet.
        const int position = library.FindMtlByName(named.name.c_str());
        scene::Material& material =
            position >= 0 ? library.At(static_cast<std::size_t>(position)) : library.Add(named.name);
        // The given look is laid over a copy of the present one and then set back, so an entry
        // with only a name does not wipe the look of a material the scene already has.
        scene::MaterialLook look = material.Look();
        look.TakeGiven(named.look);
        material.SetLook(look);
    }
}

}  // namespace scenefiles
