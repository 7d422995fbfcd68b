#include "scenejson/FileNames.h"

#include <cstring>
#include <iterator>

#include "text/Hex.h"

namespace scenejson {
namespace {

// Views of literals, so a key is told by its length first and no text is measured.
constexpr std::string_view kNodeKeyNames[] = {"",           "name",      "object", "wire",    "material",
                                              "renderable", "transform", "mesh",   "drawing", "placesBlock", "children"};
constexpr std::string_view kDocumentKeyNames[] = {"", "materialLibraryDir", "materials", "drawing", "root"};

struct NamedSuperClass {
    const char* name;
    SClass_ID id;
};

constexpr NamedSuperClass kNamedSuperClasses[] = {
    {"geometry", GEOMOBJECT_CLASS_ID}, {"camera", CAMERA_CLASS_ID}, {"light", LIGHT_CLASS_ID},
    {"shape", SHAPE_CLASS_ID},         {"helper", HELPER_CLASS_ID},
};

template <std::size_t N>
const char* NameOf(const std::string_view (&names)[N], int code) {
    return code > 0 && static_cast<std::size_t>(code) < N ? names[code].data() : "";
}

template <std::size_t N>
int CodeOf(const std::string_view (&names)[N], std::string_view key) {
    for (std::size_t code = 1; code < N; ++code) {
        if (key == names[code]) return static_cast<int>(code);
    }
    return 0;
}

// code when key, of N - 1 bytes, is word; 0 otherwise. The length known here makes the
// comparison a load or two.
template <std::size_t N>
int KeyIs(std::string_view key, const char (&word)[N], int code) {
    return std::memcmp(key.data(), word, N - 1) == 0 ? code : 0;
}

}  // namespace

const char* NodeKeyName(int code) { return NameOf(kNodeKeyNames, code); }
std::size_t QuotedNodeKeyEnd(std::string_view text, std::size_t at, int code) {
    // Each word's length is known here, so each comparison is a load or two.
    const auto quoted = [&](const auto& word) {
        constexpr std::size_t kLength = sizeof word - 1;
        return text.size() - at >= kLength && std::memcmp(text.data() + at, word, kLength) == 0
                   ? at + kLength
                   : std::string_view::npos;
    };
    switch (code) {
        case kNodeName: return quoted("\"name\"");
        case kNodeObject: return quoted("\"object\"");
        case kNodeWire: return quoted("\"wire\"");
        case kNodeMaterial: return quoted("\"material\"");
        case kNodeRenderable: return quoted("\"renderable\"");
        case kNodeChildren: return quoted("\"children\"");
        default: return std::string_view::npos;
    }
}
const char* DocumentKeyName(int code) { return NameOf(kDocumentKeyNames, code); }

int NodeKeyCode(std::string_view key) {
    // Told apart by length and first letter: every node of a file asks this for each of
    // its keys. The words are those of kNodeKeyNames.
    switch (key.size()) {
        case 4:
            if (key[0] == 'n') return KeyIs(key, "name", kNodeName);
            return key[0] == 'w' ? KeyIs(key, "wire", kNodeWire) : KeyIs(key, "mesh", kNodeMesh);
        case 6: return KeyIs(key, "object", kNodeObject);
        case 7: return KeyIs(key, "drawing", kNodeDrawing);
        case 8:
            return key[0] == 'm' ? KeyIs(key, "material", kNodeMaterial)
                                 : KeyIs(key, "children", kNodeChildren);
        case 9: return KeyIs(key, "transform", kNodeTransform);
        case 10: return KeyIs(key, "renderable", kNodeRenderable);
        case 11: return KeyIs(key, "placesBlock", kNodePlacesBlock);
        default: return 0;
    }
}

int DocumentKeyCode(std::string_view key) { return CodeOf(kDocumentKeyNames, key); }

const char* SuperClassName(SClass_ID superClass) {
    for (const auto& named : kNamedSuperClasses) {
        if (named.id == superClass) return named.name;
    }
    return nullptr;
}

bool FindSuperClass(std::string_view name, SClass_ID& superClass) {
    // Nearly every node of a large scene is geometry.
    if (name.size() == 8 && KeyIs(name, "geometry", 1) != 0) {
        superClass = GEOMOBJECT_CLASS_ID;
        return true;
    }
    for (const auto& named : kNamedSuperClasses) {
        if (name == named.name) {
            superClass = named.id;
            return true;
        }
    }
    return false;
}

bool ReadWireText(std::string_view text, PackedColor& wire, WireForm& form) {
    bool lowerCase = false;
    if (!text::ParseHexColour(text, wire, &lowerCase)) return false;
    form = lowerCase ? WireForm::HexLower : WireForm::HexUpper;
    return true;
}

}  // namespace scenejson
