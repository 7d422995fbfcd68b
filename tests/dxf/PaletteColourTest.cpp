// A drawing of all 255 colour numbers: under either palette, the strict matching of the
// translation run gives back each node's number from its wire colour.
#include <gtest/gtest.h>

#include <string>

#include "aci/AciFilter.h"
#include "dxf/DrawingFile.h"

namespace {

// Faces are written in number order, so the face of colour n is child n - 1 of the layer. Groups
// 11 and 22 alone give the corners (0,0), (1,0) and (0,1); coordinates left out count as zero.
std::string EveryColourNumber() {
    std::string drawing = "0\nSECTION\n2\nENTITIES\n";
    // 0 and 256 stand for by block and by layer, not for a colour of their own.
    for (int aci = 1; aci <= 255; ++aci)
        drawing += "0\n3DFACE\n5\n" + std::to_string(aci) + "\n62\n" + std::to_string(aci) + "\n11\n1\n22\n1\n";
    return drawing + "0\nENDSEC\n0\nEOF\n";
}

class PaletteColour : public ::testing::TestWithParam<bool> {};

TEST_P(PaletteColour, StrictMatchingGivesBackEveryNumber) {
    const bool filtered = GetParam();
    dxf::ReadOptions options;
    // Reading and matching must use the same palette, so one flag goes to both.
    options.filteredPalette = filtered;
    const dxf::DrawingReadResult read = dxf::ReadDrawingText(EveryColourNumber(), "colours.dxf", options);
    ASSERT_TRUE(read) << read.error.Text();
    const scene::Node& layer = read.scene->Root().Child(0);
    ASSERT_EQ(layer.Children().size(), 255u);
    for (int aci = 1; aci <= 255; ++aci) {
        const scene::Node& node = layer.Child(aci - 1);
        // Checked first, so a number misread from the drawing is not taken for a failed match.
        ASSERT_EQ(node.Detail()->origin->aci, aci);
        EXPECT_EQ(AciFilter::MatchAci(node.Wire(), true, filtered), aci) << node.Name();
    }
}

INSTANTIATE_TEST_SUITE_P(BothPalettes, PaletteColour, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? std::string("Filtered") : std::string("Plain");
                         });

}  // namespace
