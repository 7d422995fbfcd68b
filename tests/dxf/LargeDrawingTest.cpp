// Drawings far larger than memory would hold as text, made while they are read: the
// reader streams them and keeps nothing of what it skips.
#include <gtest/gtest.h>

#include <string>

#include "dxf/DrawingFile.h"
#include "tests/dxf/DrawingHelpers.h"

namespace {

TEST(LargeDrawing, TenMillionEntitiesPassThrough) {
    constexpr std::uint64_t kEntities = 10'000'000;
    dxftest::GeneratedDrawing drawing("LINE", "5\n1F\n8\nWalls\n10\n1.5\n20\n2.5\n11\n3.5\n21\n4.5\n", kEntities);
    const dxf::DrawingReadResult read = dxf::ReadDrawing(drawing, "lines.dxf");
    ASSERT_TRUE(read) << read.error.Text();
    EXPECT_EQ(read.skipped[dxf::Skip::CurvesWithoutThickness], kEntities);
    EXPECT_EQ(read.scene->NodeCount(), 1u);
}

TEST(LargeDrawing, AGigabyteOfTextPassesThrough) {
    constexpr std::uint64_t kEntities = 1'000'000;
    dxftest::GeneratedDrawing drawing("MTEXT", "1\n" + std::string(1100, 'x') + "\n", kEntities);
    const dxf::DrawingReadResult read = dxf::ReadDrawing(drawing, "texts.dxf");
    ASSERT_TRUE(read) << read.error.Text();
    EXPECT_GT(drawing.BytesRead(), std::uint64_t{1} << 30);
    EXPECT_EQ(read.skipped[dxf::Skip::Texts], kEntities);
}

// A drawing whose inserts would multiply to more nodes than the limit stops there.
TEST(LargeDrawing, InsertsThatMultiplyStopAtTheLimit) {
    std::string drawing = "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n2\nB0\n0\n3DFACE\n11\n1\n22\n1\n0\nENDBLK\n";
    for (int level = 1; level <= 40; ++level) {
        const std::string inner = "B" + std::to_string(level - 1);
        drawing += "0\nBLOCK\n2\nB" + std::to_string(level) + "\n0\nINSERT\n2\n" + inner + "\n0\nINSERT\n2\n" + inner +
                   "\n0\nENDBLK\n";
    }
    drawing += "0\nENDSEC\n0\nSECTION\n2\nENTITIES\n0\nINSERT\n2\nB40\n0\nENDSEC\n0\nEOF\n";
    dxf::ReadOptions options;
    options.maxNodes = 1'000'000;
    const dxf::DrawingReadResult read = dxf::ReadDrawingText(drawing, "doubling.dxf", options);
    ASSERT_FALSE(read);
    EXPECT_EQ(read.error.kind, dxf::ErrorKind::Limit);
}

}  // namespace
