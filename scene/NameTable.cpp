/*
 * Keeps each distinct name once and packs a drawing handle into a number or a pointer to a kept
 * name. Keep adds a name only when the index lacks it, so equal names share one string.
 * DrawingHandle::Of makes a handle from text, and Text gives the same characters back.
 */
#include "scene/NameTable.h"

#include <cstdint>

namespace scene {
namespace {

const std::string kNoName;

// The text as the number it spells in the form a drawing writes numbers, if it does.
bool HexNumber(std::string_view text, std::uint64_t& number) {
    // A leading zero is refused because Text would write "01F" back as "1F". Fifteen digits need
    // 60 bits, so the number cannot overflow.
    if (text.empty() || text.size() > 15 || (text[0] == '0' && text.size() > 1)) return false;
    number = 0;
    for (const char c : text) {
        int digit = 0;
        if (c >= '0' && c <= '9') {
            digit = c - '0';
        } else if (c >= 'A' && c <= 'F') {
            digit = c - 'A' + 10;
        } else {
            return false;
        }
        number = number * 16 + static_cast<std::uint64_t>(digit);
    }
    return true;
}

}  // namespace

KeptName::KeptName() : name_(&kNoName) {}

KeptName NameTable::Keep(std::string_view name) {
    if (name.empty()) return KeptName();
    const auto found = index_.find(name);
    if (found != index_.end()) return KeptName(found->second);
    const std::string& kept = names_.emplace_back(name);
    // The key views the kept string, not the caller's text, which may be gone by the next lookup.
    index_.emplace(kept, &kept);
    return KeptName(&kept);
}

DrawingHandle DrawingHandle::Of(std::string_view text, NameTable& names) {
    DrawingHandle handle;
    if (text.empty()) return handle;
    if (HexNumber(text, handle.value_.number)) {
        handle.kind_ = Kind::Number;
    } else {
        handle.value_.text = &names.Keep(text).Text();
        handle.kind_ = Kind::Text;
    }
    return handle;
}

std::string DrawingHandle::Text() const {
    switch (kind_) {
        case Kind::None: return {};
        case Kind::Text: return *value_.text;
        case Kind::Number: break;
    }
    char digits[16];
    char* at = digits + sizeof digits;
    std::uint64_t number = value_.number;
    // Testing after the first digit lets 0 give "0"; 31 gives F, then 1 before it.
    do {
        *--at = "0123456789ABCDEF"[number % 16];
        number /= 16;
    } while (number != 0);
    return std::string(at, digits + sizeof digits);
}

}  // namespace scene
