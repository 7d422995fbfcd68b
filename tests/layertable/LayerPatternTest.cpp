// Layer patterns: * and ?, case as CAD programs ignore it, and every UTF-8 character as one.
#include <gtest/gtest.h>

#include "layertable/LayerPattern.h"

namespace layertable {
namespace {

TEST(LayerPattern, MatchesAsCadProgramsCompareLayerNames) {
    const struct {
        const char* pattern;
        const char* layer;
        bool matches;
    } cases[] = {
        {"A-WALL", "A-WALL", true},
        {"a-wall", "A-WALL", true},
        {"A-WALL", "A-WALLS", false},
        {"A-WALL", "A-WAL", false},
        {"A-*", "A-WALL", true},
        {"A-*", "A-", true},
        {"A-*", "S-WALL", false},
        {"*", "", true},
        {"*-WALL", "EXT-WALL", true},
        {"*WALL*", "A-WALL-EXT", true},
        {"A*L*T", "A-WALL-EXT", true},
        {"A*L*X", "A-WALL-EXT", false},
        {"**", "anything", true},
        {"?-WALL", "A-WALL", true},
        {"?-WALL", "AB-WALL", false},
        {"?", "", false},
        {"A-GLA?", "A-GLAZ", true},
        {"A-GLA?", "A-GLA", false},
        // A letter of two or three bytes is one character to ?, and its case is folded.
        {"B?TON", "BÉTON", true},
        {"béton", "BÉTON", true},
        {"ŁAWKA", "ławka", true},
        {"СТЕНА", "стена", true},
        {"ΤΟΙΧΟΣ", "τοιχος", true},
        {"?", "€", true},
        {"Ÿ", "ÿ", true},
        // The multiplication sign has no lower case; İ is left alone.
        {"×", "÷", false},
        {"İ", "i", false},
        // Blanks are part of the name.
        {"A-WALL ", "A-WALL", false},
        {"", "", true},
        {"", "A", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MatchesLayer(c.pattern, c.layer), c.matches) << c.pattern << " ~ " << c.layer;
}

TEST(LayerPattern, BacktracksOnlyWhatTheLastStarTook) {
    // A long name with a star that must give back many characters, and a near miss.
    const std::string layer = std::string(5000, 'a') + "b";
    EXPECT_TRUE(MatchesLayer("*a*b", layer));
    EXPECT_FALSE(MatchesLayer("*a*c", layer));
}

}  // namespace
}  // namespace layertable
