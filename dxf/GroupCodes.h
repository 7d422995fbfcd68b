#pragma once
// The type of the value that follows a group code, as the DXF reference assigns it by
// ranges of codes. Binary drawings need the exact width; text drawings only the kind.
namespace dxf {

enum class ValueType { Unknown, String, Double, Int16, Int32, Int64, Boolean, BinaryChunk };

ValueType TypeOfCode(int code);

inline bool IsInteger(ValueType type) {
    return type == ValueType::Int16 || type == ValueType::Int32 ||
           type == ValueType::Int64 || type == ValueType::Boolean;
}

}  // namespace dxf
