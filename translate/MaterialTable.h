#pragma once
#include <array>
#include <cstdint>
#include <string>

class Mtl;

// What a table file says about one ACI number.
struct TableEntry {
    // The material name as read; empty while the entry is undefined.
    std::string name;
    // -1 while undefined, otherwise the entry's own ACI number.
    std::int32_t index = -1;
    // The library material of that name; none until bound.
    Mtl* material = nullptr;
    // Set when the name was looked up in the library and not found.
    bool missing = false;

    bool Defined() const { return index >= 0; }
};

constexpr int kTableSize = 256;

using MaterialTable = std::array<TableEntry, kTableSize>;

// Every entry back to undefined.
void ResetTable(MaterialTable& table);
