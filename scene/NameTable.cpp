#include "scene/NameTable.h"

#include <cstdint>

namespace scene {
namespace {

const std::string kNoName;

// The text as the number it spells in the form a drawing writes numbers, if it does.
bool HexNumber(std::string_view text, std::uint64_t& number) {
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
    index_.emplace(kept, &kept);
    return KeptName(&kept);
}

DrawingHandle DrawingHandle::Of(std::string_view text, NameTable& names) {
    DrawingHandle handle;
    std::uint64_t number = 0;
    if (text.empty()) return handle;
    if (HexNumber(text, number)) {
        handle.bits_ = number + 1;
    } else {
        handle.bits_ = kText | static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(&names.Keep(text).Text()));
    }
    return handle;
}

std::string DrawingHandle::Text() const {
    if (bits_ == 0) return {};
    if ((bits_ & kText) != 0) {
        return *reinterpret_cast<const std::string*>(static_cast<std::uintptr_t>(bits_ & ~kText));
    }
    char digits[16];
    char* at = digits + sizeof digits;
    std::uint64_t number = bits_ - 1;
    do {
        *--at = "0123456789ABCDEF"[number % 16];
        number /= 16;
    } while (number != 0);
    return std::string(at, digits + sizeof digits);
}

}  // namespace scene
