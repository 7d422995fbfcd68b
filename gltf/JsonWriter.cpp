#include "gltf/JsonWriter.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "text/JsonText.h"

namespace gltf {
namespace {

constexpr std::size_t kBlock = 1 << 20;

std::size_t DigitCount(std::uint64_t n) {
    std::size_t count = 1;
    while (n >= 10) {
        n /= 10;
        ++count;
    }
    return count;
}

void AppendDigits(std::string& out, std::uint64_t n) {
    char digits[24];
    out.append(digits, std::to_chars(digits, digits + sizeof digits, n).ptr);
}

// The text std::to_chars gives value (the fewest digits that read back as it, as %f or
// %e, whichever is shorter, %f on a tie), made by integer arithmetic for a multiple of
// 1/256 below 2^33: a drawing's coordinates and scales are mostly such numbers, a million
// nodes hold millions of them, and the general conversion takes about ten times as long.
// False, with nothing written, for any other value.
bool AppendShortDecimal(std::string& out, double value) {
    constexpr double kLimit = 8589934592.0;  // 2^33
    const double steps = value * 256;        // exact: a power of two
    if (!(std::fabs(value) < kLimit) || steps != static_cast<double>(static_cast<std::int64_t>(steps))) {
        return false;
    }
    if (value == 0) {
        out += std::signbit(value) ? "-0" : "0";
        return true;
    }
    // |value| * 10^8 exactly: m / 2^8 * 10^8 = m * 5^8, below 2^33 * 10^8 < 2^63.
    const std::uint64_t scaled = static_cast<std::uint64_t>(std::fabs(steps)) * 390625u;
    std::uint64_t significand = scaled;
    int trailingZeros = 0;
    while (significand % 10 == 0) {
        significand /= 10;
        ++trailingZeros;
    }
    const std::size_t digits = DigitCount(significand);
    // Up to 15 significant digits, no shorter decimal reads back as the same double.
    if (digits > 15) return false;
    const int exponent = static_cast<int>(digits) - 1 + trailingZeros - 8;  // of the first digit
    const std::size_t exponentDigits = std::abs(exponent) >= 100 ? 3 : 2;
    const std::size_t scientific = digits + (digits > 1 ? 1 : 0) + 2 + exponentDigits;
    const std::size_t fixed = exponent >= 0 ? std::max<std::size_t>(digits, exponent + 1) +
                                                  (digits > static_cast<std::size_t>(exponent) + 1 ? 1 : 0)
                                            : 2 + static_cast<std::size_t>(-exponent - 1) + digits;
    if (value < 0) out += '-';
    if (fixed <= scientific) {
        constexpr std::uint64_t kOne = 100000000;  // 10^8
        AppendDigits(out, scaled / kOne);
        std::uint64_t fraction = scaled % kOne;
        if (fraction == 0) return true;
        out += '.';
        char places[8];
        for (int i = 7; i >= 0; --i, fraction /= 10) places[i] = static_cast<char>('0' + fraction % 10);
        std::size_t length = 8;
        while (places[length - 1] == '0') --length;
        out.append(places, length);
        return true;
    }
    char text[16];
    const std::size_t length = static_cast<std::size_t>(std::to_chars(text, text + sizeof text, significand).ptr - text);
    out += text[0];
    if (length > 1) {
        out += '.';
        out.append(text + 1, length - 1);
    }
    out += exponent < 0 ? "e-" : "e+";
    if (std::abs(exponent) < 10) out += '0';
    AppendDigits(out, static_cast<std::uint64_t>(std::abs(exponent)));
    return true;
}

}  // namespace

void JsonWriter::BeforeValue() {
    if (afterKey_) {
        afterKey_ = false;
        return;
    }
    if (!filled_.empty()) {
        if (filled_.back()) text_ += ',';
        filled_.back() = true;
    }
}

JsonWriter& JsonWriter::Key(std::string_view key) {
    BeforeValue();
    text_ += '"';
    text_ += key;
    text_ += "\":";
    afterKey_ = true;
    return *this;
}

void JsonWriter::Open(char bracket) {
    BeforeValue();
    text_ += bracket;
    filled_.push_back(false);
}

void JsonWriter::Close(char bracket) {
    text_ += bracket;
    filled_.pop_back();
    MaybeFlush();
}

void JsonWriter::Number(double value) {
    BeforeValue();
    if (!AppendShortDecimal(text_, value)) text::AppendJsonNumber(text_, value);
}

// A float as the double it is, since readers compare the bounds of float data as doubles.
void JsonWriter::Number(float value) { Number(static_cast<double>(value)); }

void JsonWriter::Number(std::size_t value) {
    BeforeValue();
    char digits[24];
    text_.append(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
}

void JsonWriter::Number(int value) {
    BeforeValue();
    char digits[16];
    text_.append(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
}

void JsonWriter::Bool(bool value) {
    BeforeValue();
    text_ += value ? "true" : "false";
}

void JsonWriter::String(std::string_view text) {
    BeforeValue();
    text::AppendJsonString(text_, text);
}

void JsonWriter::StreamedString(std::string_view start, const std::function<bool(const ByteSink&)>& body) {
    BeforeValue();
    text_ += '"';
    text_ += start;
    if (Flush() && !body(sink_)) refused_ = true;
    text_ += '"';
}

void JsonWriter::MaybeFlush() {
    if (text_.size() >= kBlock) Flush();
}

bool JsonWriter::Flush() {
    if (!refused_ && !text_.empty() && !sink_(text_.data(), text_.size())) refused_ = true;
    text_.clear();
    return !refused_;
}

}  // namespace gltf
