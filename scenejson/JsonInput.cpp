#include "scenejson/JsonInput.h"

#include <charconv>
#include <system_error>

#include "scenejson/JsonSyntax.h"

namespace scenejson {
namespace {

// Whether the number is beyond a double's range (not below it: tiny
// numbers read as zero, as the library reads them).
bool Overflows(std::string_view number) {
    double value = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    if (error != std::errc::result_out_of_range) return false;
    // Out of range either way: the decimal place of the first significant digit says which.
    long place = 0;
    bool seenPoint = false, significant = false;
    std::size_t i = number[0] == '-' ? 1 : 0;
    for (; i < number.size() && number[i] != 'e' && number[i] != 'E'; ++i) {
        if (number[i] == '.') {
            seenPoint = true;
        } else if (!significant && number[i] != '0') {
            significant = true;
            if (seenPoint) --place;
        } else if (significant && !seenPoint) {
            ++place;
        } else if (!significant && seenPoint) {
            --place;
        }
    }
    // The exponent, held back from overflowing: its digits may be any number.
    long exponent = 0;
    bool negative = false;
    for (std::size_t e = i + 1; e < number.size(); ++e) {
        if (number[e] == '-') negative = true;
        if (number[e] >= '0' && number[e] <= '9' && exponent < 1000000) exponent = exponent * 10 + (number[e] - '0');
    }
    if (negative) exponent = -exponent;
    return significant && place + exponent > 0;
}

bool StartsValue(std::string_view text, std::size_t at) {
    if (at == 0) return true;
    const char before = text[at - 1];
    return IsJsonSpace(before) || before == ':' || before == ',' || before == '[';
}

}  // namespace

JsonInput::JsonInput(std::string_view text) : text_(text) {
    // Only whole numbers between separators are zeroed: whatever else stands around them,
    // the library meets it exactly as it is written.
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c == '"') {
            i = ScanJsonString(text, i);
            if (i == kNoJson) return;
            continue;
        }
        if ((c == '-' || (c >= '0' && c <= '9')) && StartsValue(text, i)) {
            const std::size_t end = ScanJsonNumber(text, i);
            if (end == kNoJson) return;
            if (EndsJsonValue(text, end) && Overflows(text.substr(i, end - i))) zeroed_.emplace_back(i, end);
            i = end;
            continue;
        }
        ++i;
    }
}

char JsonInput::Current() const {
    if (nextZeroed_ < zeroed_.size() && position_ >= zeroed_[nextZeroed_].first) {
        // "0e000...": a number the library reads as a double of the same length.
        return position_ - zeroed_[nextZeroed_].first == 1 ? 'e' : '0';
    }
    return text_[position_];
}

void JsonInput::Advance() {
    ++position_;
    if (nextZeroed_ < zeroed_.size() && position_ >= zeroed_[nextZeroed_].second) ++nextZeroed_;
}

}  // namespace scenejson
