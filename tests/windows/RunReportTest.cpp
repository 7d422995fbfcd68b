// The status line a run leaves, from its outcome.
#include <gtest/gtest.h>

#include "winhost/app/RunReport.h"

namespace {

// Checks the text functions behind the status line with tables of cases, without a window or a
// scene. Grouped writes one number, and Summary builds the whole sentence from a run's outcome.
TEST(RunReport, NumbersAreGroupedInThousands) {
    const struct {
        long number;
        const char* text;
    } cases[] = {{0, "0"},           {999, "999"},         {1000, "1,000"},
                 {80096, "80,096"}, {100000, "100,000"}, {1234567, "1,234,567"},
                 {-1000, "-1,000"}};
    for (const auto& c : cases) EXPECT_EQ(winhost::Grouped(c.number), c.text) << c.number;
}

TEST(RunReport, SummarySaysWhatChangedWhereACancelStoppedAndHowToUndo) {
    // A cancelled run also gives how far it came: 1752 of 100000 nodes visited, 1700 of them
    // changed. The undo hint depends on the last field, so an empty label drops it, and one
    // changed node takes "it" where more take "them".
    const struct {
        winhost::RunOutcome outcome;
        const char* text;
    } cases[] = {
        {{"Chromabind", 80096, false, 0, 0, "Chromabind"},
         "Chromabind: 80,096 nodes changed; Edit > Undo Chromabind takes them back"},
        {{"Chromabind", 1, false, 0, 0, "Chromabind"},
         "Chromabind: 1 node changed; Edit > Undo Chromabind takes it back"},
        {{"Chromabind", 0, false, 0, 0, ""}, "Chromabind: no node changed"},
        {{"Chromabind", 1700, true, 1752, 100000, "Chromabind"},
         "Chromabind: cancelled after 1,752 of 100,000 nodes, 1,700 changed; "
         "Edit > Undo Chromabind takes them back"},
        {{"Chromabind", 0, true, 0, 100000, ""},
         "Chromabind: cancelled after 0 of 100,000 nodes, 0 changed"},
    };
    for (const auto& c : cases) EXPECT_EQ(winhost::Summary(c.outcome), c.text);
}

}  // namespace
