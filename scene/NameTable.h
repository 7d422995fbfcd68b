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

// A drawing's handle for an entity: the hexadecimal number it is in almost every drawing
// ("1F", without leading zeros) kept as that number, any other text kept in a NameTable.
// A DrawingOrigin keeps its value and its kind apart, so that the kind fills what would
// be padding and the handle costs the room of a pointer.
class DrawingHandle {
public:
    enum class Kind : std::uint8_t { None, Number, Text };
    union Value {
        std::uint64_t number;
        const std::string* text;
    };

    DrawingHandle() = default;
    DrawingHandle(Value value, Kind kind) : value_(value), kind_(kind) {}
    static DrawingHandle Of(std::string_view text, NameTable& names);

    bool Empty() const { return kind_ == Kind::None; }
    std::string Text() const;
    Value GetValue() const { return value_; }
    Kind GetKind() const { return kind_; }

private:
    Value value_{0};
    Kind kind_ = Kind::None;
};

}  // namespace scene
