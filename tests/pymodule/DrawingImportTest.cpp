// The example drawing made into glTF as the command's translate --output makes it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "pymodule/DrawingImport.h"
#include "tests/support/TempFolder.h"

namespace {

// The build has to define this macro as the path of the examples folder.
const std::string kExamples = CHROMABIND_EXAMPLES;

class DrawingImport : public ::testing::Test {
protected:
    // Every request of a test writes to the same out.glb in the test's own folder, so a later
    // import in one test meets what an earlier one left there.
    pymodule::DrawingRequest Request(const std::string& drawing, const std::string& table) {
        pymodule::DrawingRequest request;
        request.drawing = drawing;
        request.table = table;
        request.output = folder / "out.glb";
        return request;
    }

    support::TempFolder folder;
    std::vector<std::string> questions;
    // Only ask is set, and it keeps each question in the fixture. No table dialog is needed, as
    // the request itself says which table to use.
    pymodule::HostCallbacks Answering(bool yes) {
        pymodule::HostCallbacks callbacks;
        callbacks.ask = [this, yes](const std::string& text) {
            questions.push_back(text);
            return yes;
        };
        return callbacks;
    }
};

// Equal counts mean that every node the run collected got a material. No question is expected
// because the example table defines no index twice, and the size is only a rough floor that a file
// without geometry should not reach.
TEST_F(DrawingImport, WritesTheTranslatedDrawing) {
    const auto result = pymodule::ImportDrawing(
        Request(kExamples + "/office.dxf", kExamples + "/office.aci"), Answering(true));
    EXPECT_TRUE(result.written) << result.error;
    EXPECT_EQ(result.table, kExamples + "/office.aci");
    EXPECT_TRUE(result.run.reachedEnd);
    EXPECT_GT(result.run.assigned, 0u);
    EXPECT_EQ(result.run.assigned, result.run.collected);
    EXPECT_EQ(result.skipped, "2 texts skipped");
    EXPECT_TRUE(questions.empty());
    EXPECT_GT(std::filesystem::file_size(folder / "out.glb"), 1000u);
}

// The drawing is copied to a folder of its own so that no table lies beside it at first. The order
// matters: the import without a table has to come before plan.aci, with the drawing's name, is put
// there.
TEST_F(DrawingImport, TakesTheTableBesideTheDrawingOrWritesItWithoutMaterials) {
    const std::string drawing = folder / "plan.dxf";
    std::filesystem::copy_file(kExamples + "/office.dxf", drawing);
    auto bare = pymodule::ImportDrawing(Request(drawing, ""), Answering(true));
    EXPECT_TRUE(bare.written) << bare.error;
    EXPECT_EQ(bare.table, "");
    EXPECT_EQ(bare.run.collected, 0u);

    std::filesystem::copy_file(kExamples + "/office.aci", folder / "plan.aci");
    auto beside = pymodule::ImportDrawing(Request(drawing, ""), Answering(true));
    EXPECT_TRUE(beside.written) << beside.error;
    EXPECT_EQ(beside.table, folder / "plan.aci");
    EXPECT_GT(beside.run.assigned, 0u);
}

// The table defines index 1 twice, so the run has to ask. Answering no stops it before its end,
// after that single question.
TEST_F(DrawingImport, ARunThatStopsOrIsCancelledWritesNothing) {
    const std::string table = folder.Write("twice.aci", "Brick\t1\nGlass\t1\n");
    auto no = pymodule::ImportDrawing(Request(kExamples + "/office.dxf", table), Answering(false));
    EXPECT_FALSE(no.written);
    EXPECT_FALSE(no.run.reachedEnd);
    EXPECT_EQ(questions, std::vector<std::string>{"Material index 1 already defined\nContinue?"});

    // Here the answer is yes, so the run gets past the question and is cancelled at its first
    // poll. Both imports aim at the same file, so the one check at the end covers the two of them.
    pymodule::HostCallbacks cancelling = Answering(true);
    cancelling.cancelled = [] { return true; };
    auto cancelled = pymodule::ImportDrawing(Request(kExamples + "/office.dxf", table), cancelling);
    EXPECT_FALSE(cancelled.written);
    EXPECT_TRUE(cancelled.run.cancelled);
    EXPECT_FALSE(std::filesystem::exists(folder / "out.glb"));
}

// Group code 10 announces an X coordinate, and the x after it is not a number, so reading fails
// inside the entity. The error has to name the file, since a request can involve both a drawing
// and a table.
TEST_F(DrawingImport, SaysWhichFileCouldNotBeRead) {
    const std::string broken = folder.Write("broken.dxf", "0\nSECTION\n2\nENTITIES\n0\n3DFACE\n10\nx\n");
    const auto result = pymodule::ImportDrawing(Request(broken, ""), Answering(true));
    EXPECT_FALSE(result.written);
    EXPECT_NE(result.error.find("broken.dxf"), std::string::npos) << result.error;
}

}  // namespace
