#include "layertable/LayerPattern.h"

#include "text/Utf8.h"

namespace layertable {
namespace {

// The lower-case letter of a capital, for the two-byte letters CAD layer names use.
char32_t LowerOf(char32_t c) {
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 0x20;  // Latin-1, but for the ×
    // Latin Extended-A, in pairs; İ has no lower case of its own, and is left alone.
    if (c >= 0x100 && c <= 0x137 && c % 2 == 0 && c != 0x130) return c + 1;
    if (c >= 0x139 && c <= 0x148 && c % 2 == 1) return c + 1;  // from Ĺ the capital is odd
    if (c >= 0x14A && c <= 0x177 && c % 2 == 0) return c + 1;
    if (c == 0x178) return 0xFF;  // Ÿ
    if (c >= 0x179 && c <= 0x17E && c % 2 == 1) return c + 1;
    if (c >= 0x391 && c <= 0x3AB && c != 0x3A2) return c + 0x20;  // Greek
    if (c == 0x3C2) return 0x3C3;  // a word's final sigma is the same letter
    if (c >= 0x400 && c <= 0x40F) return c + 0x50;                // Cyrillic Ѐ to Џ
    if (c >= 0x410 && c <= 0x42F) return c + 0x20;                // Cyrillic А to Я
    return c;
}

bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// Past the character at text[at]: its lead byte and the continuation bytes after it.
std::size_t NextCharacter(std::string_view text, std::size_t at) {
    ++at;
    while (at < text.size() && IsContinuation(text[at])) ++at;
    return at;
}

}  // namespace

std::string FoldedCase(std::string_view name) {
    std::string folded;
    folded.reserve(name.size());
    for (std::size_t at = 0; at < name.size();) {
        const auto byte = static_cast<unsigned char>(name[at]);
        if (byte < 0x80) {
            folded += byte >= 'A' && byte <= 'Z' ? static_cast<char>(byte - 'A' + 'a') : name[at];
            ++at;
            continue;
        }
        // Every letter folded here is written in two bytes, and so is its lower case.
        if (text::Utf8SequenceLength(name, at) == 2) {
            text::AppendUtf8(folded, LowerOf(text::CodePointAt(name, at, 2)));
            at += 2;
            continue;
        }
        folded += name[at++];
    }
    return folded;
}

bool HasWildcards(std::string_view pattern) {
    return pattern.find_first_of("*?") != std::string_view::npos;
}

bool MatchesFolded(std::string_view pattern, std::string_view layer) {
    // One star at a time is enough: when a later part fails, only the last star needs to
    // take one more character, never an earlier one.
    std::size_t p = 0, l = 0;
    std::size_t star = std::string_view::npos, starLayer = 0;
    while (l < layer.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            starLayer = l;
        } else if (p < pattern.size() && pattern[p] == '?') {
            ++p;
            l = NextCharacter(layer, l);
        } else if (p < pattern.size() && pattern[p] == layer[l]) {
            ++p;
            ++l;
        } else if (star != std::string_view::npos) {
            p = star + 1;
            starLayer = NextCharacter(layer, starLayer);
            l = starLayer;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

bool MatchesLayer(std::string_view pattern, std::string_view layer) {
    return MatchesFolded(FoldedCase(pattern), FoldedCase(layer));
}

}  // namespace layertable
