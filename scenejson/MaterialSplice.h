#pragma once
// Where a node's material stands in the bytes of its scene file, and which one the file
// names there, so a write can copy the file and put in only the materials that changed
// without looking at the old ones. Eight bytes a node.
#include <cstdint>

namespace scenejson {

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
    // Library positions a file may name in a "material" value.
    static constexpr std::uint32_t kMostMaterials = (1u << 22) - 1;

    MaterialSplice() = default;
    // offset at most kLargestOffset; named: 1 + the library position of the material the
    // value names, at most kMostMaterials; 0 for null and for a node without the key.
    MaterialSplice(Kind kind, std::uint64_t offset, std::uint32_t named = 0)
        : packed_(offset | (std::uint64_t{named} << 40) | (static_cast<std::uint64_t>(kind) << 62)) {}

    Kind GetKind() const { return static_cast<Kind>(packed_ >> 62); }
    std::uint64_t Offset() const { return packed_ & kLargestOffset; }
    std::uint32_t Named() const { return static_cast<std::uint32_t>((packed_ >> 40) & kMostMaterials); }
    // The same place, naming another library position.
    MaterialSplice Naming(std::uint32_t named) const { return {GetKind(), Offset(), named}; }

private:
    std::uint64_t packed_ = 0;
};

}  // namespace scenejson
