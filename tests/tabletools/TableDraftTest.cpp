// A table drafted from a scene: one line per ACI number its translatable nodes map to,
// proposing the material most of them carry.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scenejson/SceneFile.h"
#include "tabletools/TableDraft.h"

namespace tabletools {
namespace {

// The folder is a macro set by the build, so the tests find the scenes wherever they are started
// from.
const std::string kFixtures = TABLETOOLS_FIXTURES;

struct Use {
    std::string name;
    std::size_t nodes;
    bool operator==(const Use& other) const { return name == other.name && nodes == other.nodes; }
};

// Reduces each use to its name and node count but keeps the draft's order, so one comparison with
// a literal covers names, counts and order.
std::vector<Use> UsesOf(const DraftLine& line) {
    std::vector<Use> uses;
    for (const MaterialUse& use : line.uses) uses.push_back({use.name, use.nodes.size()});
    return uses;
}

TEST(TableDraft, ProposesTheMaterialMostNodesOfANumberCarry) {
    scenejson::SceneReadResult read = scenejson::ReadSceneFile(kFixtures + "/mixed.json");
    // The scene is dereferenced next, so a failed read has to end the test here.
    ASSERT_TRUE(read) << read.error;
    const TableDraft draft = DraftTable(*read.scene, true, true);
    ASSERT_EQ(draft.lines.size(), 2u);
    // Three walls outweigh two doors, and the wall without a material counts for its number.
    EXPECT_EQ(draft.lines[0].aci, 1);
    EXPECT_EQ(draft.lines[0].name, "Brick");
    // Three Brick, two Timber and the wall without a material make 6, while the uses below add up
    // to only 5.
    EXPECT_EQ(draft.lines[0].nodes.size(), 6u);
    EXPECT_EQ(UsesOf(draft.lines[0]), (std::vector<Use>{{"Brick", 3}, {"Timber", 2}}));
    // A tie goes to the material the library lists first.
    EXPECT_EQ(draft.lines[1].aci, 4);
    EXPECT_EQ(draft.lines[1].name, "Glass Tinted");
    // By the alphabet Glass would stand before Glass Tinted, so this order shows that names do not
    // settle the tie.
    EXPECT_EQ(UsesOf(draft.lines[1]), (std::vector<Use>{{"Glass Tinted", 1}, {"Glass", 1}}));
    ASSERT_EQ(draft.unmatched.size(), 1u);
    EXPECT_EQ(draft.unmatched[0]->Wire(), 0x0000FAu);
    EXPECT_EQ(TableText(draft), "Brick\t1\nGlass Tinted\t4\n");
}

TEST(TableDraft, LeavesEmptyANameThatNoTableLineCanHold) {
    scenejson::SceneReadResult read = scenejson::ReadSceneFile(kFixtures + "/odd-names.json");
    ASSERT_TRUE(read) << read.error;
    const TableDraft draft = DraftTable(*read.scene, true, true);
    const Unwritable expected[] = {Unwritable::HoldsTab,      Unwritable::No,
                                   Unwritable::HoldsLineEnd,  Unwritable::TooLong,
                                   Unwritable::HoldsZeroByte, Unwritable::No,
                                   Unwritable::No};
    // The loop uses the draft's positions as indexes into expected, so unequal sizes have to end
    // the test first.
    ASSERT_EQ(draft.lines.size(), std::size(expected));
    for (std::size_t i = 0; i < draft.lines.size(); ++i) {
        const DraftLine& line = draft.lines[i];
        EXPECT_EQ(line.unwritable, expected[i]) << "ACI " << line.aci;
        EXPECT_EQ(line.name.empty(), expected[i] != Unwritable::No) << "ACI " << line.aci;
    }
}

TEST(TableDraft, ANameFitsWhenItsWholeLineComesAsOnePiece) {
    // Name, tab, number and line feed have to fit in the 131 bytes of one piece: 128 + 1 + 1 + 1
    // just fits for ACI 2, while ACI 200 needs two more digits and leaves 126 for the name. The
    // name with a zero byte states its length of 9, or it would end at "Zero".
    const struct {
        std::string name;
        int aci;
        Unwritable expected;
    } cases[] = {
        {std::string(128, 'L'), 2, Unwritable::No},
        {std::string(129, 'L'), 2, Unwritable::TooLong},
        {std::string(126, 'L'), 200, Unwritable::No},
        {std::string(127, 'L'), 200, Unwritable::TooLong},
        {"", 1, Unwritable::No},
        {"Cr\r", 1, Unwritable::No},
        {"Tab\there", 1, Unwritable::HoldsTab},
        {"Line\nend", 1, Unwritable::HoldsLineEnd},
        {std::string("Zero\0byte", 9), 1, Unwritable::HoldsZeroByte},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WhyUnwritable(c.name, c.aci), c.expected)
            << c.name.size() << " bytes, ACI " << c.aci;
    }
}

}  // namespace
}  // namespace tabletools
