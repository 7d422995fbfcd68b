/*
 * Turns a node's transform, mesh or drawing origin, or a material, into JSON text added to the end
 * of the caller's string. Each writer checks values as it goes and returns a default error object
 * on success, or one naming the kind, the place and the reason at the first fault. Nothing is
 * rolled back, so a fault found midway can leave half a value in the string, and a caller that
 * gets an error must not use that text.
 */
#include "scenejson/DetailWriter.h"

#include <cmath>
#include <optional>
#include <utility>

#include "scene/LookRules.h"
#include "text/JsonText.h"

namespace scenejson {
namespace {

files::FileError Fault(files::FileErrorKind kind, std::string place, std::string detail) {
    files::FileError error;
    error.kind = kind;
    error.place = std::move(place);
    error.detail = std::move(detail);
    return error;
}

files::FileError NotUtf8(std::string place) {
    return Fault(files::FileErrorKind::Encoding, std::move(place), "not valid UTF-8 text");
}

// The shortest text that reads back as the same double.
bool AppendNumber(std::string& out, double value) {
    // JSON has no spelling for infinity or NaN, so such a value is refused before anything is
    // appended.
    if (!std::isfinite(value)) return false;
    text::AppendJsonNumber(out, value);
    return true;
}

files::FileError NumberFault(std::string place) {
    return Fault(files::FileErrorKind::Content, std::move(place), "not a finite number");
}

}  // namespace

files::FileError WriteTransform(std::string& out, const scene::Transform& transform) {
    out += '[';
    for (std::size_t i = 0; i < transform.m.size(); ++i) {
        if (i > 0) out += ", ";
        // If the sixth number is infinite, the place is "[5]" and out already holds five numbers
        // and a trailing comma.
        if (!AppendNumber(out, transform.m[i])) return NumberFault("[" + std::to_string(i) + "]");
    }
    out += ']';
    return {};
}

files::FileError WriteMesh(std::string& out, const scene::Mesh& mesh) {
    std::string place, text;
    // Runs before the first append, so a problem found here leaves out untouched. The face loop
    // below indexes faceIndices without a bounds check: faceSizes must not add up to more than it
    // holds.
    if (scene::FindMeshProblem(mesh, place, text)) {
        return Fault(files::FileErrorKind::Content, std::move(place), std::move(text));
    }
    out += "{\"positions\": [";
    for (std::size_t i = 0; i < mesh.positions.size(); ++i) {
        if (i > 0) out += ", ";
        if (!AppendNumber(out, mesh.positions[i])) return NumberFault(".positions[" + std::to_string(i) + "]");
    }
    out += "], \"faces\": [";
    // Runs on across faces and is not reset: with faceSizes 3 and 4, the first face takes indices
    // 0 to 2 and the second 3 to 6.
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

files::FileError WriteDrawingOrigin(std::string& out, const scene::DrawingOrigin& origin) {
    if (origin.aci < 1) {
        return Fault(files::FileErrorKind::Content, ".aci",
                     "ACI number " + std::to_string(origin.aci) + " is outside 1 to 255");
    }
    out += "{\"aci\": " + std::to_string(origin.aci) + ", \"layer\": ";
    if (!text::AppendJsonString(out, origin.Layer())) return NotUtf8(".layer");
    out += ", \"handle\": ";
    if (!text::AppendJsonString(out, origin.Handle())) return NotUtf8(".handle");
    if (origin.trueColor) {
        out += ", \"trueColor\": ";
        text::AppendColourString(out, *origin.trueColor);
    }
    out += '}';
    return {};
}

files::FileError WriteMaterialEntry(std::string& out, const scene::Material& material, const std::string& folder) {
    const scene::MaterialLook& look = material.Look();
    const bool plain = look.Empty();
    if (!plain) out += "{\"name\": ";
    // Serves both forms: a material "Oak" without a look becomes "Oak", and one with opacity 0.5
    // becomes {"name": "Oak", "opacity": 0.5}. In the plain form the name is the whole value,
    // hence the empty place.
    if (!text::AppendJsonString(out, material.Name())) return NotUtf8(plain ? "" : ".name");
    if (plain) return {};
    if (look.color) {
        out += ", \"color\": ";
        text::AppendColourString(out, *look.color);
    }
    // Holds pointers to the look's own optionals, so below *value is the optional and **value its
    // number. The order here is the order of the keys written.
    const std::pair<const char*, const std::optional<double>*> fractions[] = {
        {"metallic", &look.metallic}, {"roughness", &look.roughness}, {"opacity", &look.opacity}};
    for (const auto& [key, value] : fractions) {
        if (!*value) continue;
        out += std::string(", \"") + key + "\": ";
        if (!scene::look_rules::IsFraction(**value) || !AppendNumber(out, **value)) {
            return Fault(files::FileErrorKind::Content, std::string(".") + key, "not a number from 0 to 1");
        }
    }
    if (look.texture) {
        out += ", \"texture\": ";
        if (!text::AppendJsonString(out, scene::TextureNameIn(folder, *look.texture))) return NotUtf8(".texture");
    }
    if (look.size) {
        out += ", \"size\": [";
        for (std::size_t i = 0; i < 2; ++i) {
            if (i > 0) out += ", ";
            const double side = (*look.size)[i];
            // Either side failing gives the same place, ".size", without an index.
            if (!scene::look_rules::IsTileSide(side) || !AppendNumber(out, side))
                return Fault(files::FileErrorKind::Content, ".size", "not a length above 0");
        }
        out += ']';
    }
    if (look.emissive) {
        out += ", \"emissive\": ";
        text::AppendColourString(out, *look.emissive);
    }
    // An explicit false is written too, which keeps it distinct from a look that leaves the
    // setting out.
    if (look.doubleSided) out += *look.doubleSided ? ", \"doubleSided\": true" : ", \"doubleSided\": false";
    out += '}';
    return {};
}

}  // namespace scenejson
