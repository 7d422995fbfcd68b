#pragma once
// The type of the value that follows a group code, as the DXF reference assigns it by
// ranges of codes. Binary drawings need the exact width; text drawings only the kind.
#include <array>

namespace dxf {

enum class ValueType { Unknown, String, Double, Int16, Int32, Int64, Boolean, BinaryChunk };

constexpr int kGroupCodeCount = 1072;  // codes run from 0 to 1071

// Every group goes through here: a table, not a search of the ranges.
extern const std::array<ValueType, kGroupCodeCount> kTypeOfCode;

inline ValueType TypeOfCode(int code) {
    return code >= 0 && code < kGroupCodeCount ? kTypeOfCode[code] : ValueType::Unknown;
}

inline bool IsInteger(ValueType type) {
    return type == ValueType::Int16 || type == ValueType::Int32 ||
           type == ValueType::Int64 || type == ValueType::Boolean;
}

}  // namespace dxf
