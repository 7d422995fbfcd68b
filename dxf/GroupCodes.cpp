#include "dxf/GroupCodes.h"

namespace dxf {
namespace {

struct CodeRange {
    int first;
    int last;
    ValueType type;
};

// As the DXF reference's table of value types gives them. Old editions of it called 280
// to 289 8-bit integers, yet binary drawings store them in two bytes like any 16-bit one.
constexpr CodeRange kRanges[] = {
    {0, 9, ValueType::String},          {10, 59, ValueType::Double},
    {60, 79, ValueType::Int16},         {90, 99, ValueType::Int32},
    {100, 109, ValueType::String},      {110, 149, ValueType::Double},
    {160, 169, ValueType::Int64},       {170, 179, ValueType::Int16},
    {210, 239, ValueType::Double},      {270, 279, ValueType::Int16},
    {280, 289, ValueType::Int16},        {290, 299, ValueType::Boolean},
    {300, 309, ValueType::String},      {310, 319, ValueType::BinaryChunk},
    {320, 369, ValueType::String},      {370, 389, ValueType::Int16},
    {390, 399, ValueType::String},      {400, 409, ValueType::Int16},
    {410, 419, ValueType::String},      {420, 429, ValueType::Int32},
    {430, 439, ValueType::String},      {440, 459, ValueType::Int32},
    {460, 469, ValueType::Double},      {470, 481, ValueType::String},
    {999, 999, ValueType::String},      {1000, 1003, ValueType::String},
    {1004, 1004, ValueType::BinaryChunk}, {1005, 1009, ValueType::String},
    {1010, 1059, ValueType::Double},    {1060, 1070, ValueType::Int16},
    {1071, 1071, ValueType::Int32},
};

constexpr std::array<ValueType, kGroupCodeCount> MakeTypeTable() {
    std::array<ValueType, kGroupCodeCount> table{};
    for (const CodeRange& range : kRanges) {
        for (int code = range.first; code <= range.last; ++code) table[code] = range.type;
    }
    return table;
}

}  // namespace

constexpr std::array<ValueType, kGroupCodeCount> kTypeOfCode = MakeTypeTable();

}  // namespace dxf
