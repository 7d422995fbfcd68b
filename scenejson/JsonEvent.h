#pragma once
#include <cstdint>
#include <string>

namespace scenejson {

// One JSON value as the scene reader's event stream delivers it; containers only by
// their start.
struct JsonEvent {
    enum Kind { Null, Boolean, Integer, Unsigned, Float, String, StartObject, StartArray };
    Kind kind = Null;
    bool boolean = false;
    std::int64_t integer = 0;
    std::uint64_t unsignedInteger = 0;
    double floating = 0.0;
    // A number beyond a double's range: the library was shown a zero in its place.
    bool overflowed = false;
    std::string* string = nullptr;

    bool IsNumber() const { return kind == Integer || kind == Unsigned || kind == Float; }
    // A number's value as a double; integers too large for one round as a double's text does.
    double Number() const {
        if (kind == Integer) return static_cast<double>(integer);
        if (kind == Unsigned) return static_cast<double>(unsignedInteger);
        return floating;
    }
};

}  // namespace scenejson
