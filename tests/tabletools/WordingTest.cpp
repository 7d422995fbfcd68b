// Names in messages show exactly what the file holds, and nothing that a terminal would
// draw as something else or as nothing.
#include <gtest/gtest.h>

#include <string>

#include "tabletools/Wording.h"

namespace tabletools {
namespace {

TEST(Wording, QuotedShowsUtf8AsItselfAndEveryOtherByteAsItsValue) {
    const struct {
        std::string bytes;
        std::string shown;
    } cases[] = {
        {"Béton Œuvre 木", "\"Béton Œuvre 木\""},
        {"B\xE9ton", "\"B\\xE9ton\""},
        // Cut, overlong and surrogate sequences.
        {"\xC3", "\"\\xC3\""},
        {"\xC0\xAF", "\"\\xC0\\xAF\""},
        {"\xED\xA0\x80", "\"\\xED\\xA0\\x80\""},
        // Invisible: a byte-order mark, a zero-width space, a C1 control.
        {"\xEF\xBB\xBF" "Brick", "\"\\xEF\\xBB\\xBFBrick\""},
        {"Br\xE2\x80\x8Bick", "\"Br\\xE2\\x80\\x8Bick\""},
        {"\xC2\x85", "\"\\xC2\\x85\""},
        {"a\"b\\c\t\x01", "\"a\\\"b\\\\c\\t\\x01\""},
    };
    for (const auto& c : cases) EXPECT_EQ(Quoted(c.bytes), c.shown) << c.shown;
}

}  // namespace
}  // namespace tabletools
