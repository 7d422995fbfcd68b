/*
 * Translates key texts to integer codes and back, names superclasses, and reads a "#RRGGBB" wire
 * colour. A key's code is its index in a name table, so reading and writing share the same table
 * and cannot drift apart.
 */
#include "scene/FileNames.h"

#include <iterator>

namespace scene {
namespace {

// The position is the code: inserting or reordering names changes the codes of those behind them.
const char* const kNodeKeyNames[] = {"",          "name", "object",  "wire",    "material",
                                     "renderable", "transform", "mesh", "drawing", "children"};
const char* const kDocumentKeyNames[] = {"", "materialLibraryDir", "materials", "root"};

struct NamedSuperClass {
    const char* name;
    SClass_ID id;
};

constexpr NamedSuperClass kNamedSuperClasses[] = {
    {"geometry", GEOMOBJECT_CLASS_ID}, {"camera", CAMERA_CLASS_ID}, {"light", LIGHT_CLASS_ID},
    {"shape", SHAPE_CLASS_ID},         {"helper", HELPER_CLASS_ID},
};

template <std::size_t N>
const char* NameOf(const char* const (&names)[N], int code) {
    // A negative code is turned away before the cast, which would make it a huge index.
    return code > 0 && static_cast<std::size_t>(code) < N ? names[code] : "";
}

template <std::size_t N>
int CodeOf(const char* const (&names)[N], std::string_view key) {
    // Starts past the placeholder in slot 0, so a result of 0 means the key is not in the table.
    for (std::size_t code = 1; code < N; ++code) {
        if (key == names[code]) return static_cast<int>(code);
    }
    return 0;
}

}  // namespace

const char* NodeKeyName(int code) { return NameOf(kNodeKeyNames, code); }
const char* DocumentKeyName(int code) { return NameOf(kDocumentKeyNames, code); }
int NodeKeyCode(std::string_view key) { return CodeOf(kNodeKeyNames, key); }
int DocumentKeyCode(std::string_view key) { return CodeOf(kDocumentKeyNames, key); }

const char* SuperClassName(SClass_ID superClass) {
    for (const auto& named : kNamedSuperClasses) {
        if (named.id == superClass) return named.name;
    }
    return nullptr;
}

bool FindSuperClass(std::string_view name, SClass_ID& superClass) {
    for (const auto& named : kNamedSuperClasses) {
        if (name == named.name) {
            superClass = named.id;
            return true;
        }
    }
    // superClass keeps the caller's value when the name is not found.
    return false;
}

bool ReadWireText(std::string_view text, PackedColor& wire, WireForm& form) {
    if (text.size() != 7 || text[0] != '#') return false;
    bool upper = false, lower = false;
    int channels[3] = {0, 0, 0};
    for (std::size_t i = 1; i < text.size(); ++i) {
        const char c = text[i];
        int digit = 0;
        if (c >= '0' && c <= '9') {
            digit = c - '0';
        } else if (c >= 'A' && c <= 'F') {
            digit = c - 'A' + 10;
            upper = true;
        } else if (c >= 'a' && c <= 'f') {
            digit = c - 'a' + 10;
            lower = true;
        } else {
            return false;
        }
        // Two digits feed each channel: in "#1A2B3C", i = 3 gives (3 - 1) / 2 = 1, the second
        // channel. Its first digit 2 becomes 2 * 16 + 11 = 43 once B is read.
        int& channel = channels[(i - 1) / 2];
        channel = channel * 16 + digit;
    }
    wire = PackColor(channels[0], channels[1], channels[2]);
    // Text with no letters, such as "#102030", or with both cases counts as HexUpper. wire and
    // form are set only after every digit has passed.
    form = lower && !upper ? WireForm::HexLower : WireForm::HexUpper;
    return true;
}

}  // namespace scene
