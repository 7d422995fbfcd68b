/*
 * Turns scene values into JSON text appended to the caller's string. The writers check values as
 * they go and answer an empty FileError on success, or one whose place is relative to the value,
 * so a caller can put its own path in front. A failure may leave part of a value in out, so the
 * text is not usable after one.
 */
#include "scene/DetailWriter.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <utility>

#include "scene/JsonText.h"

namespace scene {
namespace {

FileError Fault(FileErrorKind kind, std::string place, std::string detail) {
    FileError error;
    error.kind = kind;
    error.place = std::move(place);
    error.detail = std::move(detail);
    return error;
}

FileError NotUtf8(std::string place) { return Fault(FileErrorKind::Encoding, std::move(place), "not valid UTF-8 text"); }

// The shortest text that reads back as the same double.
bool AppendNumber(std::string& out, double value) {
    // JSON has no form for infinity or NaN, so they are refused before out is touched.
    if (!std::isfinite(value)) return false;
    // The shortest form of a double takes at most 24 characters, as in -2.2250738585072014e-308,
    // so the conversion always fits.
    char digits[32];
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    out.append(digits, result.ptr);
    return true;
}

FileError NumberFault(std::string place) { return Fault(FileErrorKind::Content, std::move(place), "not a finite number"); }

}  // namespace

FileError WriteTransform(std::string& out, const Transform& transform) {
    out += '[';
    for (std::size_t i = 0; i < transform.m.size(); ++i) {
        if (i > 0) out += ", ";
        if (!AppendNumber(out, transform.m[i])) return NumberFault("[" + std::to_string(i) + "]");
    }
    out += ']';
    return {};
}

FileError WriteMesh(std::string& out, const Mesh& mesh) {
    std::string place, text;
    // Checked before the first append, so a mesh refused here leaves out unchanged.
    if (FindMeshProblem(mesh, place, text)) return Fault(FileErrorKind::Content, std::move(place), std::move(text));
    out += "{\"positions\": [";
    for (std::size_t i = 0; i < mesh.positions.size(); ++i) {
        if (i > 0) out += ", ";
        if (!AppendNumber(out, mesh.positions[i])) return NumberFault(".positions[" + std::to_string(i) + "]");
    }
    out += "], \"faces\": [";
    // Runs on across faces: with sizes {3, 4} the first face takes indices 0 to 2 of faceIndices
    // and the second 3 to 6.
    std::size_t next = 0;
    for (std::size_t face = 0; face < mesh.faceSizes.size(); ++face) {
        out += face > 0 ? ", [" : "[";
        for (std::uint32_t k = 0; k < mesh.faceSizes[face]; ++k) {
            if (k > 0) out += ", ";
            out += std::to_string(mesh.faceIndices[next++]);
        }
        out += ']';
    }
    out += "]}";
    return {};
}

FileError WriteDrawingOrigin(std::string& out, const DrawingOrigin& origin) {
    if (origin.aci < 1 || origin.aci > 255) {
        return Fault(FileErrorKind::Content, ".aci", "ACI number " + std::to_string(origin.aci) + " is outside 1 to 255");
    }
    out += "{\"aci\": " + std::to_string(origin.aci) + ", \"layer\": ";
    if (!AppendJsonString(out, origin.layer)) return NotUtf8(".layer");
    out += ", \"handle\": ";
    if (!AppendJsonString(out, origin.handle)) return NotUtf8(".handle");
    // Without a true colour the key is left out, not written as null.
    if (origin.trueColor) {
        out += ", \"trueColor\": ";
        AppendColourString(out, *origin.trueColor);
    }
    out += '}';
    return {};
}

FileError WriteMaterialEntry(std::string& out, const Material& material) {
    const MaterialLook& look = material.Look();
    // A material named Steel without a look becomes "Steel"; with only metallic 0.5 set it becomes
    // {"name": "Steel", "metallic": 0.5}.
    const bool plain = look.Empty();
    if (!plain) out += "{\"name\": ";
    // Both forms share this call. In the plain one the string is the whole value, so the fault's
    // place is empty.
    if (!AppendJsonString(out, material.Name())) return NotUtf8(plain ? "" : ".name");
    if (plain) return {};
    if (look.color) {
        out += ", \"color\": ";
        AppendColourString(out, *look.color);
    }
    // Pointers to the optionals let one loop write both keys, in this fixed order.
    const std::pair<const char*, const std::optional<double>*> fractions[] = {{"metallic", &look.metallic},
                                                                             {"roughness", &look.roughness}};
    for (const auto& [key, value] : fractions) {
        if (!*value) continue;
        out += std::string(", \"") + key + "\": ";
        // The negated range also catches NaN, which fails both comparisons. The bounds 0 and 1
        // themselves are accepted.
        if (!(**value >= 0.0 && **value <= 1.0) || !AppendNumber(out, **value)) {
            return Fault(FileErrorKind::Content, std::string(".") + key, "not a number from 0 to 1");
        }
    }
    out += '}';
    return {};
}

}  // namespace scene
