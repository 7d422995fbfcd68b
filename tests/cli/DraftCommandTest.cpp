// chromabind draft: a table for a scene, proposing the materials its nodes carry.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "WorkFolder.h"

namespace {

// The table goes to standard output and the remarks to standard error, so the output can be
// redirected into a file as it is.
TEST(DraftCommand, ProposesTheMaterialMostNodesOfANumberCarry) {
    WorkFolder folder;
    folder.CopyFixture("mixed.json");
    const support::ProcessResult result = folder.Run({"draft", "mixed.json"});
    EXPECT_EQ(result.status, 0) << result.err;
    // Three walls outweigh two doors; the two glasses tie and the library lists
    // "Glass Tinted" first. The node outside the palette gets no line.
    EXPECT_EQ(result.out, "Brick\t1\nGlass Tinted\t4\n");
    EXPECT_EQ(
        result.err,
        "mixed.json: ACI 1: proposed \"Brick\" on 3 nodes (\"Wall-1\", \"Wall-2\", \"Wall-3\"); "
        "also on this number: \"Timber\" on 2 nodes (\"Door-1\", \"Door-2\")\n"
        "mixed.json: ACI 4: proposed \"Glass Tinted\" on 1 node (\"Window-2\"); also on this "
        "number: \"Glass\" on 1 node (\"Window-1\")\n"
        "mixed.json: 1 node gets no line, as strict matching skips its colour outside the "
        "filtered palette: root.children[8]\n"
        "mixed.json: 2 ACI numbers drafted\n");
}

// --no-strict gives the node coloured #C86432 the nearest filtered entry, so a line for 22 appears
// that strict matching would leave out. ACI 5 keeps its line with nothing before the TAB, to be
// filled in by hand. One name may serve several numbers, as Timber does for 22 and 40.
TEST(DraftCommand, WritesEveryNumberInAscendingOrderAndLeavesUnknownNamesEmpty) {
    WorkFolder folder;
    folder.CopyFixture("finished.json");
    const support::ProcessResult result =
        folder.Run({"draft", "finished.json", "--no-strict", "--output", "drafted.aci"});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(support::ReadBytes(folder / "drafted.aci"),
              "Brick\t1\nGrass\t3\nGlass\t4\n\t5\nTimber\t22\nRoof Tiles\t30\nTimber\t40\n");
    EXPECT_EQ(result.err, "finished.json: 7 ACI numbers drafted; names to fill in for ACI 5\n");
}

// A name is refused only if its line could not be read back whole. The space at the end of the
// name for 6 and the carriage return in the one for 7 are written as they are, without a message.
TEST(DraftCommand, LeavesEmptyANameThatNoTableLineCanHold) {
    WorkFolder folder;
    folder.CopyFixture("odd-names.json");
    const support::ProcessResult result = folder.Run({"draft", "odd-names.json"});
    EXPECT_EQ(result.status, 0) << result.err;
    // 128 bytes of name make, with TAB, "2" and LF, a line of 131 bytes: one piece.
    EXPECT_EQ(result.out,
              "\t1\n" + std::string(128, 'L') + "\t2\n\t3\n\t4\n\t5\nTrailing \t6\nCr\r\t7\n");
    const auto lines = support::LinesOf(result.err);
    const std::string tail = ", so it cannot be written as a table line; the name is left empty";
    // The name for ACI 4 is one byte longer than the one that fits: 129 bytes with TAB, "4" and LF
    // make 132. The digits of the number count too, so a longer number leaves less room for the
    // name.
    const std::vector<std::string> expected = {
        "odd-names.json: ACI 1: material name \"Tab\\there\" holds a TAB, which would end the "
        "name" +
            tail,
        "odd-names.json: ACI 3: material name \"Line\\nend\" holds a line end" + tail,
        "odd-names.json: ACI 4: material name \"" + std::string(129, 'M') +
            "\" would make a line of 132 bytes, more than the 131 the run reads at once" + tail,
        "odd-names.json: ACI 5: material name \"Zero\\x00byte\" holds a zero byte, where the run "
        "stops "
        "reading a line" +
            tail,
        "odd-names.json: 7 ACI numbers drafted; names to fill in for ACI 1, 3, 4, 5",
    };
    // Comparing the whole list also shows that the names for 2, 6 and 7 raise no message.
    EXPECT_EQ(lines, expected);
}

// The light's colour is that of ACI 1, so it is the kind of object and not the colour that leaves
// nothing to draft. The run ends with status 1 before the output file is created.
TEST(DraftCommand, SaysSoWhenTheSceneHasNoTranslatableNode) {
    WorkFolder folder;
    folder.Write("s.json", R"({"materials": ["Brick"], "root": {"children": [
        {"name": "Sun", "object": "light", "wire": "#FC0000", "children": []}]}})");
    const support::ProcessResult result = folder.Run({"draft", "s.json", "--output", "t.aci"});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "s.json: No translatable nodes in the scene!\n");
    EXPECT_FALSE(std::filesystem::exists(folder / "t.aci"));
}

}  // namespace
