// Strings are scanned several bytes at a time: a byte that ends a run of plain text is
// found wherever it stands in the bytes looked at together, and no other byte ends one.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "scenejson/JsonSyntax.h"

namespace {

struct Stop {
    std::string_view bytes;
    // Where the scan of a string that holds them at some place ends, from that place;
    // kNoJson when the string breaks the grammar.
    std::size_t plainEnd;
    std::size_t end;
};

TEST(JsonSyntax, StringRunsEndAtTheirFirstStopWhereverItStands) {
    const Stop stops[] = {
        {"\"", 1, 1},
        {"\\n", scenejson::kNoJson, 2},
        {"\\u00e9", scenejson::kNoJson, 6},
        {"\x1f", scenejson::kNoJson, scenejson::kNoJson},
        {std::string_view("\0", 1), scenejson::kNoJson, scenejson::kNoJson},
        {"\\x", scenejson::kNoJson, scenejson::kNoJson},
    };
    // Bytes next to the stops in value, none of which ends a run.
    const std::string plain = "a \x7f\x80\xff!#[]\x21\x23\x5b\x5d";
    for (const Stop& stop : stops) {
        const std::string bytes(stop.bytes);
        for (std::size_t place = 0; place < 19; ++place) {
            std::string text = "\"";
            for (std::size_t i = 0; i < place; ++i) text += plain[i % plain.size()];
            text += bytes;
            // The closing quote of a string whose stop was an escape.
            const bool quote = bytes == "\"";
            if (!quote) text += "\"";
            text += "  ";
            const std::size_t plainEnd =
                stop.plainEnd == scenejson::kNoJson ? scenejson::kNoJson : 1 + place + stop.plainEnd;
            const std::size_t end =
                stop.end == scenejson::kNoJson ? scenejson::kNoJson : 1 + place + stop.end + (quote ? 0 : 1);
            EXPECT_EQ(scenejson::ScanPlainJsonString(text, 0), plainEnd) << stop.bytes << " at " << place;
            EXPECT_EQ(scenejson::ScanJsonString(text, 0), end) << stop.bytes << " at " << place;
        }
    }
}

TEST(JsonSyntax, UnendedStringsAreNone) {
    for (std::size_t length = 0; length < 19; ++length) {
        const std::string text = "\"" + std::string(length, 'x');
        EXPECT_EQ(scenejson::ScanPlainJsonString(text, 0), scenejson::kNoJson) << length;
        EXPECT_EQ(scenejson::ScanJsonString(text, 0), scenejson::kNoJson) << length;
        EXPECT_EQ(scenejson::ScanJsonString(text + "\\", 0), scenejson::kNoJson) << length;
    }
}

}  // namespace
