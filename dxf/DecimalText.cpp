#include "dxf/DecimalText.h"

#include <cfloat>
#include <charconv>
#include <cstddef>
#include <cstdint>

namespace dxf {
namespace {

bool ParseGeneral(std::string_view text, double& value) {
    const char* const last = text.data() + text.size();
    const std::from_chars_result result = std::from_chars(text.data(), last, value);
    return result.ec == std::errc() && result.ptr == last && !text.empty();
}

#if defined(FLT_EVAL_METHOD) && FLT_EVAL_METHOD == 0
// Up to 10^22 every power of ten is a double exactly; so is every integer up to 2^53.
constexpr double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                   1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr int kLargestExactPower = 22;
constexpr std::uint64_t kLargestExactInteger = std::uint64_t{1} << 53;
constexpr std::ptrdiff_t kMostDigits = 19;        // any 19 digits fit 64 bits
constexpr std::ptrdiff_t kMostExponentDigits = 4;  // far past any double, short of overflowing int

// The digits from at on into digits; returns where they end.
const char* TakeDigits(const char* at, const char* end, std::uint64_t& digits) {
    for (; at != end; ++at) {
        const auto digit = static_cast<unsigned>(static_cast<unsigned char>(*at)) - unsigned{'0'};
        if (digit > 9) break;
        digits = digits * 10 + digit;  // wraps past 19 digits, which are then refused
    }
    return at;
}

// Digits times a power of ten, both exact doubles, make the nearest double in one
// rounding step: the same value as the general parser's. Anything else is left to it.
// Only where doubles are computed in double precision (not on x87's wider registers).
bool ParseShort(std::string_view text, double& value) {
    const char* at = text.data();
    const char* const end = at + text.size();
    const bool negative = at != end && *at == '-';
    if (negative) ++at;
    std::uint64_t digits = 0;
    const char* const whole = at;
    at = TakeDigits(at, end, digits);
    std::ptrdiff_t count = at - whole;
    int scale = 0;
    if (at != end && *at == '.') {
        const char* const fraction = ++at;
        at = TakeDigits(at, end, digits);
        scale = -static_cast<int>(at - fraction);
        count += at - fraction;
    }
    // Leading zeros count too: a few short numbers more go the general way.
    if (count == 0 || count > kMostDigits) return false;
    if (at != end) {
        if (*at != 'e' && *at != 'E') return false;
        ++at;
        const bool below = at != end && *at == '-';
        if (at != end && (*at == '-' || *at == '+')) ++at;
        std::uint64_t exponent = 0;
        const char* const first = at;
        at = TakeDigits(at, end, exponent);
        if (at != end || at == first || at - first > kMostExponentDigits) return false;
        scale += below ? -static_cast<int>(exponent) : static_cast<int>(exponent);
    }
    double magnitude = 0;
    if (digits != 0) {
        if (digits > kLargestExactInteger || scale < -kLargestExactPower || scale > kLargestExactPower) return false;
        const auto exact = static_cast<double>(digits);
        magnitude = scale < 0 ? exact / kPowersOfTen[-scale] : exact * kPowersOfTen[scale];
    }
    value = negative ? -magnitude : magnitude;
    return true;
}
#else
bool ParseShort(std::string_view, double&) { return false; }
#endif

}  // namespace

bool ParseDecimal(std::string_view text, double& value) {
    return ParseShort(text, value) || ParseGeneral(text, value);
}

}  // namespace dxf
