#pragma once
// Where a node's material stands in the bytes of its scene file, so a write can copy the
// file and put in only the materials that changed. Eight bytes a node.
#include <cstdint>

namespace scene {

class MaterialSplice {
public:
    enum class Kind : std::uint8_t {
        // The bytes of the "material" value.
        Value,
        // None: a new member goes before the key that starts here.
        BeforeKey,
        // None: a new member goes after the member whose key starts here, the object's last.
        AfterMember,
        // None: the object has no members; a new one goes after the brace ending here.
        IntoEmpty,
    };

    static constexpr std::uint64_t kLargestOffset = (std::uint64_t{1} << 40) - 1;
    static constexpr std::uint32_t kLongest = (1u << 22) - 1;

    MaterialSplice() = default;
    // offset at most kLargestOffset, length at most kLongest.
    MaterialSplice(Kind kind, std::uint64_t offset, std::uint32_t length = 0)
        : packed_(offset | (std::uint64_t{length} << 40) | (static_cast<std::uint64_t>(kind) << 62)) {}

    Kind GetKind() const { return static_cast<Kind>(packed_ >> 62); }
    std::uint64_t Offset() const { return packed_ & kLargestOffset; }
    std::uint32_t Length() const { return static_cast<std::uint32_t>((packed_ >> 40) & kLongest); }

private:
    std::uint64_t packed_ = 0;
};

}  // namespace scene
