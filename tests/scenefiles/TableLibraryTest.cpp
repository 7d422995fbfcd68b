// A drawing's library from its table: names in the order of their first ACI number,
// coloured as the host's palette shows that number.
#include <gtest/gtest.h>

#include "aci/AciFilter.h"
#include "scenefiles/TableLibrary.h"
#include "tests/support/TempFolder.h"

namespace {

TEST(TableLibrary, NamesInTheOrderOfTheirFirstNumberWithThatNumbersPaletteColour) {
    support::TempFolder folder;
    // 1 is defined twice: the run keeps the first. 0 has no palette colour.
    const std::string table = folder.Write(
        "t.aci", "Glass\t4\nBrick\t1\nTimber\t1\nBrick\t3\nno tab\nSteel\t0\nOut\t300\n\t5\n");
    for (const bool filtered : {true, false}) {
        SCOPED_TRACE(filtered);
        const auto library = scenefiles::TableLibrary(table, filtered);
        ASSERT_EQ(library.size(), 3u);
        EXPECT_EQ(library[0].name, "Steel");
        EXPECT_FALSE(library[0].look.color);
        EXPECT_EQ(library[1].name, "Brick");
        const AciFilter::PaletteEntry& one = AciFilter::Entry(1);
        EXPECT_EQ(library[1].look.color,
                  static_cast<PackedColor>(filtered ? one.filteredPacked : one.packed));
        EXPECT_EQ(library[2].name, "Glass");
        EXPECT_EQ(AciFilter::MatchAci(*library[2].look.color, true, filtered), 4);
    }
    EXPECT_TRUE(scenefiles::TableLibrary(folder / "missing.aci", true).empty());
}

}  // namespace
