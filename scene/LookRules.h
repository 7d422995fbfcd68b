#pragma once
// What a material's look may say, as the library files and the scene files both read it:
// its keys, the values each takes and the words of an error about one.
#include <cmath>

namespace scene::look_rules {

// Every key of a material object, in the order a writer writes them.
inline constexpr const char* kKeys[] = {"name",    "color", "metallic", "roughness",  "opacity",
                                        "texture", "size",  "emissive", "doubleSided"};
inline constexpr const char* kKeyList =
    "name, color, metallic, roughness, opacity, texture, size, emissive, doubleSided";

inline constexpr const char* kExpectName = "expected a material name";
inline constexpr const char* kExpectColour = "expected a colour \"#RRGGBB\"";
inline constexpr const char* kExpectFraction = "expected a number from 0 to 1";
inline constexpr const char* kExpectTexture = "expected the file name of a PNG or JPEG image";
inline constexpr const char* kExpectSize = "expected [width, height] in metres, each above 0";
inline constexpr const char* kExpectBoolean = "expected true or false";

inline bool IsFraction(double value) { return value >= 0.0 && value <= 1.0; }
// A side of a texture's tile: a length, never none or endless.
inline bool IsTileSide(double value) { return std::isfinite(value) && value > 0.0; }

}  // namespace scene::look_rules
