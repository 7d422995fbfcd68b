// Text from files in messages: escaped so it is one visible line, cut when long.
#include <gtest/gtest.h>

#include <string>

#include "text/Quoted.h"

namespace {

TEST(Quoted, EscapesWhatIsNotVisibleAndCutsAtACharacter) {
    const struct {
        std::string text;
        std::size_t most;
        std::string shown;
    } cases[] = {
        {"Brick", text::kShownBytes, "\"Brick\""},
        {"a\"b\\c", text::kShownBytes, "\"a\\\"b\\\\c\""},
        {std::string("\0\x01\x1B\x7F\t\r\n", 7), text::kShownBytes, "\"\\x00\\x01\\x1B\\x7F\\t\\r\\n\""},
        {"B\xC3\xA9ton", text::kShownBytes, "\"Béton\""},
        {"B\xE9ton \xEF\xBB\xBF", text::kShownBytes, "\"B\\xE9ton \\xEF\\xBB\\xBF\""},
        {std::string(41, 'x'), text::kShownBytes, "\"" + std::string(40, 'x') + "\"..."},
        // Never half a character: the cut moves back to its start.
        {"ab\xC3\xA9", 3, "\"ab\"..."},
        {std::string(5000, 'y'), text::kWhole, "\"" + std::string(5000, 'y') + "\""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(text::Quoted(c.text, c.most), c.shown) << c.text;
        if (text::QuotedAsItIs(c.text, c.most)) {
            EXPECT_EQ(c.shown, "\"" + c.text + "\"") << c.text;
        }
    }
}

// The check of eight bytes at a time against the one of each byte, for every byte at
// every place of a word and of the rest after it.
TEST(Quoted, TellsPlainTextByEveryByte) {
    for (int c = 0; c < 256; ++c) {
        const bool plain = c >= 0x20 && c < 0x7F && c != '"' && c != '\\';
        for (std::size_t at = 0; at < 12; ++at) {
            std::string text(12, 'a');
            text[at] = static_cast<char>(c);
            EXPECT_EQ(text::QuotedAsItIs(text), plain) << c << " at " << at;
        }
    }
}

}  // namespace
