// The palette's derived fields, and lookups of the palette's own colours.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "aci/AciFilter.h"

namespace {

using AciFilter::Entry;
using AciFilter::PaletteEntry;

// Every channel value the palette holds, and what the gamma filter makes of it.
const std::map<int, int> kFilteredChannel = {
    {0, 0},     {9, 35},    {19, 55},   {23, 62},   {28, 69},   {31, 73},   {33, 76},
    {38, 83},   {41, 87},   {47, 94},   {57, 105},  {63, 112},  {66, 115},  {76, 125},
    {79, 128},  {82, 131},  {84, 132},  {95, 142},  {103, 149}, {111, 156}, {118, 162},
    {124, 167}, {127, 169}, {135, 175}, {145, 183}, {152, 188}, {159, 193}, {165, 197},
    {186, 212}, {191, 215}, {203, 223}, {220, 234}, {223, 236}, {250, 252}, {255, 255},
};

PackedColor PlainColor(const PaletteEntry& entry) { return static_cast<PackedColor>(entry.packed); }

PackedColor FilteredColor(const PaletteEntry& entry) {
    return static_cast<PackedColor>(entry.filteredPacked);
}

// ASSERT_NE returns from this helper alone, which keeps the end iterator from being dereferenced;
// the calling test goes on to its other channels and entries.
void ExpectFiltered(int channel, int filtered) {
    const auto known = kFilteredChannel.find(channel);
    ASSERT_NE(known, kFilteredChannel.end()) << "unexpected channel value " << channel;
    EXPECT_EQ(filtered, known->second) << "channel " << channel;
}

// Bits above the low eight are dropped: 0x1FA becomes 0xFA in the low byte, -1 becomes 0xFF in the
// middle one and 0x100 becomes 0, which together give 0x00FFFA.
TEST(AciPalette, PackPutsRedLowAndMasksEachChannel) {
    EXPECT_EQ(PackColor(1, 2, 3), 0x030201u);
    EXPECT_EQ(PackColor(0x1FA, -1, 0x100), 0x00FFFAu);
}

TEST(AciPalette, FilterMapsEveryChannelValue) {
    std::set<int> seen;
    for (int aci = 0; aci < AciFilter::kPaletteSize; ++aci) {
        SCOPED_TRACE(aci);
        const PaletteEntry& entry = Entry(aci);
        ExpectFiltered(entry.red, entry.filteredRed);
        ExpectFiltered(entry.green, entry.filteredGreen);
        ExpectFiltered(entry.blue, entry.filteredBlue);
        EXPECT_EQ(FilteredColor(entry),
                  PackColor(entry.filteredRed, entry.filteredGreen, entry.filteredBlue));
        seen.insert({entry.red, entry.green, entry.blue});
    }
    // ExpectFiltered has shown that each value seen is in the table, so equal sizes mean that the
    // table holds no value the palette lacks.
    EXPECT_EQ(seen.size(), kFilteredChannel.size());
}

// An exact lookup can give one number per colour, so the round trip in the next test needs
// distinct entries. Entry 0 is left out, as 0 is also what a strict match gives for a colour it
// does not find.
TEST(AciPalette, EntriesAreDistinctInBothPalettes) {
    std::set<PackedColor> plain;
    std::set<PackedColor> filtered;
    for (int aci = 1; aci <= 255; ++aci) {
        EXPECT_TRUE(plain.insert(PlainColor(Entry(aci))).second) << "plain " << aci;
        EXPECT_TRUE(filtered.insert(FilteredColor(Entry(aci))).second) << "filtered " << aci;
    }
}

TEST(AciPalette, EachEntryIsFoundByItsOwnColour) {
    for (int aci = 1; aci <= 255; ++aci) {
        SCOPED_TRACE(aci);
        const PaletteEntry& entry = Entry(aci);
        EXPECT_EQ(PlainColor(entry), PackColor(entry.red, entry.green, entry.blue));
        EXPECT_EQ(AciFilter::FindExact(PlainColor(entry), false), aci);
        EXPECT_EQ(AciFilter::FindExact(FilteredColor(entry), true), aci);
        // Greys are searched in the ramp from 250 only, which leaves out 8 and 9.
        if (aci == 8 || aci == 9) continue;
        // White is found exactly as 255, but the nearest search reports it as 7, as MatchAci does
        // for near-whites.
        const int nearest = aci == 255 ? 7 : aci;
        EXPECT_EQ(AciFilter::FindNearest(PlainColor(entry), false), nearest);
        EXPECT_EQ(AciFilter::FindNearest(FilteredColor(entry), true), nearest);
    }
}

// The numbers just outside each end of the palette are tried. The bounds check is an assertion, so
// a build with NDEBUG has nothing to die of and skips the test.
TEST(AciPaletteDeathTest, EntryOutsidePaletteIsCaught) {
#ifdef NDEBUG
    GTEST_SKIP() << "assertions are compiled out";
#else
    EXPECT_DEATH((void)Entry(-1), "");
    EXPECT_DEATH((void)Entry(AciFilter::kPaletteSize), "");
#endif
}

}  // namespace
