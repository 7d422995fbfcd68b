#pragma once
// Numbers of binary drawings, which store them little-endian whatever the machine.
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace dxf {

template <typename Integer>
Integer LittleEndian(const char* bytes) {
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    // The file's order is the machine's: one load, where the compiler did not make the
    // loop below one.
    Integer value;
    std::memcpy(&value, bytes, sizeof value);
    return value;
#else
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < sizeof(Integer); ++i)
        value |= static_cast<std::uint64_t>(static_cast<unsigned char>(bytes[i])) << (8 * i);
    return static_cast<Integer>(value);
#endif
}

inline double LittleEndianDouble(const char* bytes) {
    const std::uint64_t bits = LittleEndian<std::uint64_t>(bytes);
    double value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

}  // namespace dxf
