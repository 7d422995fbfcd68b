#include "scenejson/FileNames.h"

#include <cstring>
#include <iterator>

namespace scenejson {
namespace {

// Views of literals, so a key is told by its length first and no text is measured.
constexpr std::string_view kNodeKeyNames[] = {"",           "name",      "object", "wire",    "material",
                                              "renderable", "transform", "mesh",   "drawing", "children"};
constexpr std::string_view kDocumentKeyNames[] = {"", "materialLibraryDir", "materials", "root"};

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

// A byte's value as a hex digit, with the kind of digit it is.
constexpr unsigned kUpperHex = 0x10, kLowerHex = 0x20, kNotHex = 0x40;
struct HexDigits {
    unsigned char of[256];
};
constexpr HexDigits MakeHexDigits() {
    HexDigits digits{};
    for (int c = 0; c < 256; ++c) {
        unsigned value = kNotHex;
        if (c >= '0' && c <= '9') value = static_cast<unsigned>(c - '0');
        if (c >= 'A' && c <= 'F') value = static_cast<unsigned>(c - 'A' + 10) | kUpperHex;
        if (c >= 'a' && c <= 'f') value = static_cast<unsigned>(c - 'a' + 10) | kLowerHex;
        digits.of[c] = static_cast<unsigned char>(value);
    }
    return digits;
}
constexpr HexDigits kHexDigitTable = MakeHexDigits();
constexpr const unsigned char* kHexDigits = kHexDigitTable.of;

}  // namespace

const char* NodeKeyName(int code) { return NameOf(kNodeKeyNames, code); }
const char* DocumentKeyName(int code) { return NameOf(kDocumentKeyNames, code); }

int NodeKeyCode(std::string_view key) {
    // Told apart by length and first letter: every node of a file asks this for each of
    // its keys. The words are those of kNodeKeyNames.
    switch (key.size()) {
        case 4:
            if (key[0] == 'n') return KeyIs(key, "name", scene::kNodeName);
            return key[0] == 'w' ? KeyIs(key, "wire", scene::kNodeWire) : KeyIs(key, "mesh", scene::kNodeMesh);
        case 6: return KeyIs(key, "object", scene::kNodeObject);
        case 7: return KeyIs(key, "drawing", scene::kNodeDrawing);
        case 8:
            return key[0] == 'm' ? KeyIs(key, "material", scene::kNodeMaterial)
                                 : KeyIs(key, "children", scene::kNodeChildren);
        case 9: return KeyIs(key, "transform", scene::kNodeTransform);
        case 10: return KeyIs(key, "renderable", scene::kNodeRenderable);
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

bool ReadWireText(std::string_view text, PackedColor& wire, scene::WireForm& form) {
    if (text.size() != 7 || text[0] != '#') return false;
    // Without a branch per digit: the digits of colours follow no pattern a guess could.
    unsigned classes = 0;
    int channels[3] = {0, 0, 0};
    for (std::size_t i = 1; i < text.size(); ++i) {
        const unsigned digit = kHexDigits[static_cast<unsigned char>(text[i])];
        classes |= digit;
        int& channel = channels[(i - 1) / 2];
        channel = channel * 16 + static_cast<int>(digit & 0xFu);
    }
    if (classes & kNotHex) return false;
    wire = PackColor(channels[0], channels[1], channels[2]);
    form = (classes & kLowerHex) && !(classes & kUpperHex) ? scene::WireForm::HexLower : scene::WireForm::HexUpper;
    return true;
}

}  // namespace scenejson
