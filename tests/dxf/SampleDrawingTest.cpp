// The public DXF drawings of the Debian package assimp-testmodels, when it is installed.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "dxf/DrawingFile.h"

namespace {

const char* const kFolder = "/usr/share/assimp/models/DXF";

struct Sample {
    const char* file;
    std::size_t geometryNodes;
    std::size_t faces;
    // Colour number to count of nodes; the counts add up to geometryNodes, as 3 + 1 = 4 for
    // issue_2229.dxf.
    std::map<int, std::size_t> nodesPerAci;
    // The exact text of SkippedSummary, empty when nothing was skipped.
    const char* skipped;
};

const Sample kSamples[] = {
    {"PinkEggFromLW.dxf", 288, 288, {{7, 288}}, ""},
    {"issue_2229.dxf", 4, 1290, {{7, 3}, {250, 1}}, "1 viewport skipped"},
    {"lineTest.dxf", 2, 2, {{1, 2}}, "1 curve without thickness skipped"},
    // One polyface in a block, inserted once; every face record carries colour 254.
    {"wuson.dxf", 1, 3732, {{254, 1}}, ""},
};

TEST(SampleDrawing, EachPublicDrawingGivesItsNodesAndColours) {
    // GTEST_SKIP returns from the test, so a machine without the package reports a skip, not a
    // failure.
    if (!std::filesystem::is_directory(kFolder)) GTEST_SKIP() << "assimp-testmodels is not installed";
    for (const Sample& sample : kSamples) {
        SCOPED_TRACE(sample.file);
        const dxf::DrawingReadResult read = dxf::ReadDrawingFile(std::string(kFolder) + "/" + sample.file);
        // A drawing that fails to read ends the whole test; the samples after it are not tried.
        ASSERT_TRUE(read) << read.error.Text();
        std::size_t geometry = 0;
        std::size_t faces = 0;
        std::map<int, std::size_t> perAci;
        for (std::size_t i = 0; i < read.scene->NodeCount(); ++i) {
            const scene::Node& node = read.scene->NodeAt(i);
            // Root and layer nodes carry no geometry; the lines below dereference Detail() and its
            // mesh unchecked.
            if (!node.HasObject()) continue;
            ++geometry;
            faces += node.Detail()->mesh->faceSizes.size();
            // A number first met starts at zero, so an unexpected colour adds a key and fails the
            // comparison below.
            ++perAci[node.Detail()->origin->aci];
        }
        EXPECT_EQ(geometry, sample.geometryNodes);
        EXPECT_EQ(faces, sample.faces);
        EXPECT_EQ(perAci, sample.nodesPerAci);
        EXPECT_EQ(dxf::SkippedSummary(read.skipped), sample.skipped);
    }
}

}  // namespace
