/*
 * Decodes a dialog resource of the classic, non-extended format into a DialogTemplate, without
 * creating a window. The reader moves one pointer through the packed data, so fields must be read
 * in stored order, and those nobody needs are read and dropped to reach the next. The header comes
 * first, then the font if the style announces one, then each control.
 */
#include "tests/windows/DialogTemplate.h"

#include <cstdint>
#include <cstring>

namespace {

// Reads a template's fields in order, each word as stored.
class TemplateReader {
public:
    explicit TemplateReader(const unsigned char* at) : at_(at) {}

    // Copied byte by byte, so the position needs no particular alignment.
    WORD Word() {
        WORD value;
        std::memcpy(&value, at_, sizeof value);
        at_ += sizeof value;
        return value;
    }
    DWORD DoubleWord() {
        // Read in a statement of its own, since the order in which two calls in one expression run
        // is not fixed.
        const WORD low = Word();
        return MAKELONG(low, Word());
    }
    short Short() { return static_cast<short>(Word()); }

    std::string WideText() {
        std::string text;
        // The closing zero is consumed too. Characters from 0x100 up become question marks.
        for (WORD c = Word(); c != 0; c = Word()) text += static_cast<char>(c < 0x100 ? c : '?');
        return text;
    }
    // A name, or 0xFFFF and an ordinal given back as "#n".
    std::string NameOrOrdinal() {
        const WORD first = Word();
        if (first == 0xFFFF) return "#" + std::to_string(Word());
        // The word was the first character of a name, or the zero of an empty one, so it is put
        // back for WideText.
        at_ -= sizeof(WORD);
        return WideText();
    }
    void AlignToDoubleWord() {
        // An address with remainder 2 moves on by 2; one already on a multiple of 4 stays.
        const auto offset = reinterpret_cast<std::uintptr_t>(at_) % 4;
        if (offset) at_ += 4 - offset;
    }
    void Skip(std::size_t bytes) { at_ += bytes; }

private:
    const unsigned char* at_;
};

// Templates store the standard classes as ordinals. Other names pass through unchanged.
std::string SystemClassName(const std::string& name) {
    if (name == "#128") return "Button";
    if (name == "#129") return "Edit";
    if (name == "#130") return "Static";
    if (name == "#131") return "ListBox";
    if (name == "#132") return "ScrollBar";
    if (name == "#133") return "ComboBox";
    return name;
}

}  // namespace

bool LoadDialogTemplate(HMODULE module, int id, DialogTemplate& dialog) {
    HRSRC resource =
        FindResourceA(module, MAKEINTRESOURCEA(id), reinterpret_cast<LPCSTR>(RT_DIALOG));
    if (!resource) return false;
    HGLOBAL loaded = LoadResource(module, resource);
    auto* bytes = static_cast<const unsigned char*>(LockResource(loaded));
    if (!bytes) return false;
    TemplateReader reader(bytes);
    // Drops whatever the caller's object held, so no items pile up from an earlier load.
    dialog = DialogTemplate{};
    dialog.style = reader.DoubleWord();
    if (HIWORD(dialog.style) == 0xFFFF) return false;  // an extended template
    reader.DoubleWord();                               // extended style
    const WORD count = reader.Word();
    dialog.x = reader.Short();
    dialog.y = reader.Short();
    dialog.cx = reader.Short();
    dialog.cy = reader.Short();
    reader.NameOrOrdinal();  // menu
    reader.NameOrOrdinal();  // class
    dialog.title = reader.WideText();
    // The font fields exist only with this style bit. Reading them without it would eat into the
    // first control.
    if (dialog.style & DS_SETFONT) {
        dialog.pointSize = reader.Word();
        dialog.typeface = reader.WideText();
    }
    for (WORD i = 0; i < count; ++i) {
        // Each control starts on a 4-byte boundary, while the texts before it can end on any word.
        reader.AlignToDoubleWord();
        DialogItem item;
        item.style = reader.DoubleWord();
        reader.DoubleWord();  // extended style
        item.x = reader.Short();
        item.y = reader.Short();
        item.cx = reader.Short();
        item.cy = reader.Short();
        item.id = reader.Word();
        item.className = SystemClassName(reader.NameOrOrdinal());
        item.text = reader.NameOrOrdinal();
        reader.Skip(reader.Word());  // creation data
        dialog.items.push_back(item);
    }
    return true;
}
