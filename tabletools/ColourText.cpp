#include "tabletools/ColourText.h"

#include <charconv>
#include <cstdio>

#include "aci/AciFilter.h"

namespace tabletools {

namespace {

std::string_view Trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

std::optional<int> Channel(std::string_view text, int base) {
    text = Trimmed(text);
    int value = -1;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) return {};
    if (value < 0 || value > 255) return {};
    return value;
}

std::optional<PackedColor> ParseHex(std::string_view digits) {
    if (digits.size() != 6) return {};
    const auto r = Channel(digits.substr(0, 2), 16);
    const auto g = Channel(digits.substr(2, 2), 16);
    const auto b = Channel(digits.substr(4, 2), 16);
    if (!r || !g || !b) return {};
    return PackColor(*r, *g, *b);
}

std::optional<PackedColor> ParseTriple(std::string_view text) {
    const auto first = text.find(',');
    const auto second = first == std::string_view::npos ? first : text.find(',', first + 1);
    if (second == std::string_view::npos || text.find(',', second + 1) != std::string_view::npos)
        return {};
    const auto r = Channel(text.substr(0, first), 10);
    const auto g = Channel(text.substr(first + 1, second - first - 1), 10);
    const auto b = Channel(text.substr(second + 1), 10);
    if (!r || !g || !b) return {};
    return PackColor(*r, *g, *b);
}

}  // namespace

std::optional<PackedColor> ParseColour(std::string_view text) {
    text = Trimmed(text);
    if (!text.empty() && text.front() == '#') return ParseHex(text.substr(1));
    return ParseTriple(text);
}

std::string FormatColour(PackedColor colour) {
    char text[8];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", colour & 0xFFu, (colour >> 8) & 0xFFu,
                  (colour >> 16) & 0xFFu);
    return text;
}

}  // namespace tabletools
