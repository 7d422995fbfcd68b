#pragma once
// Names that many nodes of a scene share, such as the layers of a drawing, each kept once
// for the scene's life: a node holds the pointer-sized KeptName, not a string of its own.
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>

namespace scene {

// A name kept by a scene's NameTable (or the empty name, which needs none).
class KeptName {
public:
    KeptName();
    const std::string& Text() const { return *name_; }

private:
    friend class NameTable;
    explicit KeptName(const std::string* name) : name_(name) {}

    const std::string* name_;
};

class NameTable {
public:
    NameTable() = default;
    NameTable(const NameTable&) = delete;
    NameTable& operator=(const NameTable&) = delete;

    KeptName Keep(std::string_view name);
    std::size_t Size() const { return names_.size(); }

private:
    std::deque<std::string> names_;  // a deque does not move what it holds as it grows
    std::unordered_map<std::string_view, const std::string*> index_;
};

// A drawing's handle for an entity, in the room of a pointer: the hexadecimal number it
// is in almost every drawing ("1F", without leading zeros) kept as that number, any other
// text kept in a NameTable.
class DrawingHandle {
public:
    DrawingHandle() = default;
    static DrawingHandle Of(std::string_view text, NameTable& names);

    bool Empty() const { return bits_ == 0; }
    std::string Text() const;

private:
    // 0: none; the top bit clear: the number plus one; set: the address of a kept text.
    static constexpr std::uint64_t kText = std::uint64_t{1} << 63;
    std::uint64_t bits_ = 0;
};

}  // namespace scene
