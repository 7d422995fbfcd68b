// The committed drawings read as scenes: one table of the nodes they must give, and the
// same scene from every form of the same drawing.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "aci/AciFilter.h"
#include "dxf/DrawingFile.h"
#include "tests/dxf/DrawingHelpers.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr std::size_t kLast = static_cast<std::size_t>(-1);

scene::Transform Move(double x, double y, double z) { return scene::Transform::Translation(x, y, z); }
scene::Transform TurnZ(double degrees) { return scene::Transform::RotationZ(degrees); }
scene::Transform Scale(double s) { return scene::Transform::Scaling(s, s, s); }

const scene::Transform kNone;
// The first insert of blocks.dxf: at (10, 0, 0), turned 90 degrees, twice the size, with
// the base point (1, 0, 0) of its block.
const scene::Transform kOuter = Move(10, 0, 0).Then(TurnZ(90)).Then(Scale(2)).Then(Move(-1, 0, 0));

struct VertexAt {
    std::size_t index;  // kLast for the last one
    std::array<double, 3> world;
};

struct Row {
    const char* drawing;
    const char* path;
    int aci;  // 0: a node of no entity, without drawing origin
    const char* layer;
    scene::Transform world;
    bool renderable;
    std::size_t faces;  // 0: a node without mesh
    std::vector<VertexAt> vertices;
};

const std::vector<Row>& Rows() {
    static const std::vector<Row> rows = {
        // Colours by layer and explicitly; frozen and off layers; layer names in any case.
        {"layers.dxf", "Walls/3DFACE A1", 1, "Walls", kNone, true, 1, {{0, {0, 0, 0}}, {kLast, {0, 1, 0}}}},
        {"layers.dxf", "Walls/3DFACE A2", 5, "Walls", kNone, true, 1, {}},
        {"layers.dxf", "Frozen/3DFACE A3", 3, "Frozen", kNone, false, 1, {}},
        {"layers.dxf", "Off/3DFACE A4", 5, "Off", kNone, false, 1, {}},
        {"layers.dxf", "Tinted/3DFACE A5", 30, "Tinted", kNone, true, 1, {}},
        {"layers.dxf", "Undefined/3DFACE A6", 7, "Undefined", kNone, true, 1, {}},
        {"layers.dxf", "0/3DFACE A7", 7, "0", kNone, true, 1, {}},
        // BYBLOCK through nested inserts, layer 0 in blocks, a multiple insert, a frozen insert.
        {"blocks.dxf", "Walls/Outer", 3, "Walls", kOuter, true, 0, {}},
        {"blocks.dxf", "Walls/Outer/Inner", 3, "Walls", kOuter.Then(Move(5, 0, 0)), true, 0, {}},
        {"blocks.dxf", "Walls/Outer/Inner/3DFACE B1", 3, "Walls", kOuter.Then(Move(5, 0, 0)), true, 1,
         {{0, {10, 8, 0}}}},
        {"blocks.dxf", "Walls/Outer/Inner/3DFACE B2", 1, "Walls", kOuter.Then(Move(5, 0, 0)), true, 1, {}},
        {"blocks.dxf", "Walls/Outer/3DFACE C2", 3, "Doors", kOuter, true, 1, {{0, {10, -2, 0}}}},
        {"blocks.dxf", "Doors/Outer", 2, "Doors", kNone, true, 0, {}},
        {"blocks.dxf", "Doors/Outer/[1, 1]", 0, "", Move(-1, 0, 0), true, 0, {}},
        {"blocks.dxf", "Doors/Outer/[1, 2]", 0, "", Move(99, 0, 0), true, 0, {}},
        {"blocks.dxf", "Doors/Outer/[1, 2]/Inner/3DFACE B1", 2, "Doors", Move(104, 0, 0), true, 1,
         {{0, {104, 0, 0}}}},
        {"blocks.dxf", "Doors/Outer/[1, 2]/3DFACE C2", 2, "Doors", Move(99, 0, 0), true, 1, {}},
        {"blocks.dxf", "Hidden/Inner", 4, "Hidden", kNone, false, 0, {}},
        {"blocks.dxf", "Hidden/Inner/3DFACE B1", 4, "Hidden", kNone, false, 1, {}},
        {"blocks.dxf", "Hidden/Inner/3DFACE B2", 4, "Hidden", kNone, false, 1, {}},
        // Curves with a thickness, extruded along their extrusion direction.
        {"thickness.dxf", "0/LINE E1", 1, "0", kNone, true, 1, {{0, {0, 0, 0}}, {kLast, {1, 0, 2}}}},
        {"thickness.dxf", "0/CIRCLE E2", 2, "0", kNone, true, 34,
         {{0, {0, 6, 0}}, {kLast, {1, 5 + std::cos(2 * kPi * 31 / 32), std::sin(2 * kPi * 31 / 32)}}}},
        {"thickness.dxf", "0/ARC E3", 3, "0", kNone, true, 8, {{0, {2, 0, 0}}, {kLast, {0, 2, 1}}}},
        {"thickness.dxf", "0/LWPOLYLINE E4", 4, "0", kNone, true, 3, {{0, {0, 0, 2}}, {kLast, {1, 1, 5}}}},
        // A quarter circle below its chord, from a bulge of tan(90 / 4 degrees).
        {"thickness.dxf", "0/LWPOLYLINE E5", 7, "0", kNone, true, 8,
         {{0, {0, 0, 0}}, {4, {1, 1 - std::sqrt(2.0), 0}}, {kLast, {2, 0, 1}}}},
        {"thickness.dxf", "0/SOLID E6", 6, "0", kNone, true, 6, {{0, {-1, 0, 0}}, {kLast, {-1, 1, -1}}}},
        // Polyface faces of their own colours, a polygon mesh closed in N, a MESH cage.
        {"polyface.dxf", "0/POLYLINE F1 (ACI 1)", 1, "0", kNone, true, 1, {{0, {0, 0, 0}}, {kLast, {1, 1, 0}}}},
        {"polyface.dxf", "0/POLYLINE F1 (ACI 5)", 5, "0", kNone, true, 1, {{0, {0, 0, 0}}, {kLast, {0, 1, 0}}}},
        {"polyface.dxf", "0/POLYLINE F2", 3, "0", kNone, true, 4, {{kLast, {1, 2, 0}}}},
        {"mesh.dxf", "0/MESH M1", 4, "0", kNone, true, 1, {{kLast, {0, 1, 0}}}},
        // Names in the code page before R2007 and in UTF-8 after; application data ignored.
        {"codepage.dxf", "Wände/3DFACE G1", 1, "Wände", kNone, true, 1, {}},
        {"codepage.dxf", "Ärger €/3DFACE G2", 2, "Ärger €", kNone, true, 1, {}},
        {"r2018.dxf", "Küche/3DFACE H1", 6, "Küche", kNone, true, 1, {{0, {0, 0, 0}}}},
    };
    return rows;
}

// The whole scene of each drawing: what the rows do not name must not be there either.
struct DrawingTotals {
    const char* drawing;
    std::size_t nodes;
    const char* skipped;
};

const DrawingTotals kTotals[] = {
    {"layers.dxf", 14, "1 text skipped"},
    // Inserts: a node each, the entities of their blocks once in the definitions.
    {"blocks.dxf", 25, ""},
    {"thickness.dxf", 8, "2 curves without thickness skipped"},
    {"polyface.dxf", 5, ""},
    {"mesh.dxf", 3, ""},
    {"codepage.dxf", 5, ""},
    {"r2018.dxf", 3, "1 paper-space entity skipped"},
    {"widths.dxf", 6, "1 curve without thickness skipped"},
    {"solids.dxf", 8, ""},
    // Hidden: a face, an insert, an extruded polyline, and in the block a face placed once.
    {"hidden.dxf", 7, "4 invisible entities skipped"},
    {"faults.dxf", 4, "1 entity without faces, 1 face beyond the range of 32-bit floats, 3 twisted faces skipped"},
};

::testing::AssertionResult SameTransform(const scene::Transform& actual, const scene::Transform& expected) {
    for (std::size_t i = 0; i < 16; ++i) {
        if (std::fabs(actual.m[i] - expected.m[i]) > 1e-9)
            return ::testing::AssertionFailure() << "element " << i << " is " << actual.m[i] << ", not "
                                                 << expected.m[i];
    }
    return ::testing::AssertionSuccess();
}

dxf::DrawingReadResult Read(const std::string& drawing) {
    return dxf::ReadDrawingText(dxftest::DrawingBytes(drawing), drawing);
}

TEST(DrawingScene, EveryRowIsANodeWithItsColourLayerTransformAndMesh) {
    for (const Row& row : Rows()) {
        SCOPED_TRACE(std::string(row.drawing) + ": " + row.path);
        const dxf::DrawingReadResult read = Read(row.drawing);
        ASSERT_TRUE(read) << read.error.Text();
        const dxftest::Found found = dxftest::FindPath(*read.scene, row.path);
        ASSERT_NE(found.node, nullptr);
        const scene::NodeDetail* detail = found.node->Detail();
        EXPECT_EQ(found.node->IsRenderable(), row.renderable);
        EXPECT_TRUE(SameTransform(found.world, row.world));
        if (row.aci == 0) {
            EXPECT_TRUE(detail == nullptr || !detail->origin);
        } else {
            ASSERT_TRUE(detail != nullptr && detail->origin);
            EXPECT_EQ(detail->origin->aci, row.aci);
            EXPECT_EQ(detail->origin->Layer(), row.layer);
        }
        EXPECT_EQ(found.node->HasObject(), row.faces > 0);
        if (row.faces == 0) {
            EXPECT_TRUE(detail == nullptr || !detail->mesh);
            continue;
        }
        ASSERT_TRUE(detail->mesh);
        const scene::Mesh& mesh = *detail->mesh;
        EXPECT_EQ(mesh.faceSizes.size(), row.faces);
        for (const VertexAt& vertex : row.vertices) {
            const std::size_t index = vertex.index == kLast ? mesh.VertexCount() - 1 : vertex.index;
            ASSERT_LT(index, mesh.VertexCount());
            const auto world = found.world.Apply(
                {mesh.positions[index * 3], mesh.positions[index * 3 + 1], mesh.positions[index * 3 + 2]});
            for (int axis = 0; axis < 3; ++axis)
                EXPECT_NEAR(world[axis], vertex.world[axis], 1e-9) << "vertex " << index << " axis " << axis;
        }
    }
}

TEST(DrawingScene, EachDrawingHasOnlyItsNodesAndCountsWhatItSkips) {
    for (const DrawingTotals& totals : kTotals) {
        SCOPED_TRACE(totals.drawing);
        const dxf::DrawingReadResult read = Read(totals.drawing);
        ASSERT_TRUE(read) << read.error.Text();
        EXPECT_EQ(read.scene->NodeCount(), totals.nodes);
        EXPECT_EQ(dxf::SkippedSummary(read.skipped), totals.skipped);
    }
}

TEST(DrawingScene, GeometryNodesAreGeometryWithThePaletteColourOfTheirNumber) {
    for (const DrawingTotals& totals : kTotals) {
        const dxf::DrawingReadResult read = Read(totals.drawing);
        ASSERT_TRUE(read) << read.error.Text();
        for (std::size_t i = 0; i < read.scene->NodeCount(); ++i) {
            const scene::Node& node = read.scene->NodeAt(i);
            if (!node.HasObject()) continue;
            EXPECT_EQ(node.ObjectClass(), GEOMOBJECT_CLASS_ID);
            const int aci = node.Detail()->origin->aci;
            EXPECT_EQ(node.Wire(), static_cast<PackedColor>(AciFilter::Entry(aci).filteredPacked)) << node.Name();
        }
    }
}

TEST(DrawingScene, TrueColoursAreKeptBesideTheNumber) {
    const dxf::DrawingReadResult layers = Read("layers.dxf");
    ASSERT_TRUE(layers) << layers.error.Text();
    const auto& tinted = dxftest::FindPath(*layers.scene, "Tinted/3DFACE A5").node->Detail()->origin;
    EXPECT_EQ(tinted->trueColor, std::optional<PackedColor>(scene::Rgb(0xFF, 0x80, 0x00)));
    EXPECT_EQ(dxftest::FindPath(*layers.scene, "Walls/3DFACE A1").node->Detail()->origin->trueColor, std::nullopt);
    const dxf::DrawingReadResult modern = Read("r2018.dxf");
    ASSERT_TRUE(modern) << modern.error.Text();
    EXPECT_EQ(dxftest::FindPath(*modern.scene, "Küche/3DFACE H1").node->Detail()->origin->trueColor,
              std::optional<PackedColor>(scene::Rgb(0, 0, 0xFF)));
}

// The bytes of a drawing a few at a time, as a pipe may give them: groups then cross the
// end of what the reader holds at every place of a group, and the reader's paths for
// groups lying whole in its buffer and for the others take turns.
class DribbleSource final : public dxf::ByteSource {
public:
    explicit DribbleSource(std::string_view bytes) : bytes_(bytes) {}
    std::size_t Read(char* buffer, std::size_t size) override {
        const std::size_t count = std::min({size, bytes_.size(), 1 + reads_++ % 13});
        bytes_.copy(buffer, count);
        bytes_.remove_prefix(count);
        return count;
    }

private:
    std::string_view bytes_;
    std::size_t reads_ = 0;
};

// Binary drawings with codes of one byte (R12) and of two (R13 on), and line ends of
// either kind, give the scene of the ASCII drawing, whole or a few bytes at a time.
TEST(DrawingScene, EveryFormOfADrawingGivesTheSameScene) {
    for (const DrawingTotals& totals : kTotals) {
        SCOPED_TRACE(totals.drawing);
        const std::string ascii = dxftest::DrawingBytes(totals.drawing);
        std::string lineFeeds = ascii;
        lineFeeds.erase(std::remove(lineFeeds.begin(), lineFeeds.end(), '\r'), lineFeeds.end());
        std::string crlf;
        for (const char c : lineFeeds) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
        const dxf::DrawingReadResult expected = dxf::ReadDrawingText(ascii, totals.drawing);
        ASSERT_TRUE(expected) << expected.error.Text();
        const std::string outline = dxftest::Outline(*expected.scene);
        for (const std::string& form : {lineFeeds, crlf, dxftest::ToBinary(lineFeeds, false),
                                        dxftest::ToBinary(lineFeeds, true)}) {
            const dxf::DrawingReadResult read = dxf::ReadDrawingText(form, totals.drawing);
            ASSERT_TRUE(read) << read.error.Text();
            EXPECT_EQ(dxftest::Outline(*read.scene), outline);
            EXPECT_EQ(dxf::SkippedSummary(read.skipped), totals.skipped);
            DribbleSource dribble(form);
            const dxf::DrawingReadResult dribbled = dxf::ReadDrawing(dribble, totals.drawing);
            ASSERT_TRUE(dribbled) << dribbled.error.Text();
            EXPECT_EQ(dxftest::Outline(*dribbled.scene), outline);
        }
    }
}

// A block's entities become nodes once for each distinct thing its inserts hand down:
// an insert is one node placing that definition. A face of BYBLOCK colour takes the
// insert's colour, so inserts of two colours place two definitions sharing one mesh; a
// face of its own colour gives every insert the same definition. What the block skips
// is counted at every placement.
TEST(DrawingScene, InsertsPlaceOneDefinitionForEachColourTheirBlockTakes) {
    const struct {
        const char* faceColour;
        std::size_t definitions;
        std::vector<int> aci;  // of the face, placed by each insert
    } cases[] = {{"62 0", 2, {1, 1, 3}}, {"62 5", 1, {5, 5, 5}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.faceColour);
        const std::string drawing = dxftest::Groups(
            {"0 SECTION", "2 BLOCKS", "0 BLOCK", "2 B", "10 0", "20 0", "30 0", "0 3DFACE", "8 Walls", c.faceColour,
             "10 0", "20 0", "30 0", "11 1", "21 0", "31 0", "12 1", "22 1", "32 0", "13 0", "23 1", "33 0",
             "0 CIRCLE", "10 0", "20 0", "30 0", "40 1", "0 ENDBLK", "0 ENDSEC", "0 SECTION", "2 ENTITIES",
             "0 INSERT", "2 B", "62 1", "10 5", "0 INSERT", "2 B", "62 1", "10 9", "0 INSERT", "2 B", "62 3",
             "10 13", "0 ENDSEC", "0 EOF"});
        dxf::DrawingReadResult read = dxf::ReadDrawingText(drawing, "shared.dxf");
        ASSERT_TRUE(read) << read.error.Text();
        std::vector<const scene::Node*> inserts, faces;
        for (std::size_t i = 0; i < read.scene->NodeCount(); ++i) {
            const scene::Node& node = read.scene->NodeAt(i);
            if (node.Detail() && node.Detail()->placesBlock) inserts.push_back(&node);
            if (node.Detail() && node.Detail()->mesh) faces.push_back(&node);
        }
        ASSERT_EQ(inserts.size(), 3u);
        EXPECT_EQ(faces.size(), c.definitions);
        for (std::size_t i = 0; i < inserts.size(); ++i) {
            const scene::Node& definition = *inserts[i]->Detail()->placesBlock;
            EXPECT_TRUE(inserts[i]->Children().empty()) << "nothing of the block is copied";
            EXPECT_EQ(definition.Name(), "B");
            ASSERT_EQ(definition.Children().size(), 1u);
            EXPECT_EQ(definition.Child(0).Detail()->origin->aci, c.aci[i]);
            EXPECT_EQ(definition.Child(0).Detail()->origin->Layer(), "Walls");
        }
        EXPECT_EQ(inserts[0]->Detail()->placesBlock, inserts[1]->Detail()->placesBlock);
        EXPECT_EQ(&*faces.front()->Detail()->mesh, &*faces.back()->Detail()->mesh);
        EXPECT_EQ(read.skipped[dxf::Skip::CurvesWithoutThickness], 3u);
    }
}

// Layer 0 in a block takes the insert's layer, frozen or not; nested inserts and the
// cells of a multiple insert place definitions of their own blocks.
TEST(DrawingScene, NestedAndMultipleInsertsPlaceTheDefinitionsOfTheirContext) {
    const std::string drawing = dxftest::Groups(
        {"0 SECTION", "2 TABLES", "0 TABLE", "2 LAYER", "0 LAYER", "2 Ice", "70 1", "62 4", "0 LAYER", "2 Warm",
         "70 0", "62 2", "0 ENDTAB", "0 ENDSEC", "0 SECTION", "2 BLOCKS", "0 BLOCK", "2 Inner", "10 0", "20 0",
         "30 0", "0 3DFACE", "8 0", "10 0", "20 0", "30 0", "11 1", "21 0", "31 0", "12 1", "22 1", "32 0", "0 ENDBLK",
         "0 BLOCK", "2 Outer", "10 0", "20 0", "30 0", "0 INSERT", "2 Inner", "8 0", "10 2", "0 ENDBLK", "0 ENDSEC",
         "0 SECTION", "2 ENTITIES", "0 INSERT", "2 Outer", "8 Warm", "70 2", "71 3", "44 10", "45 20", "0 INSERT",
         "2 Outer", "8 Ice", "0 ENDSEC", "0 EOF"});
    const dxf::DrawingReadResult read = dxf::ReadDrawingText(drawing, "nested.dxf");
    ASSERT_TRUE(read) << read.error.Text();
    const dxftest::Found warm = dxftest::FindPath(*read.scene, "Warm/Outer");
    ASSERT_NE(warm.node, nullptr);
    EXPECT_EQ(warm.node->Detail()->placesBlock, nullptr) << "the cells place the block";
    ASSERT_EQ(warm.node->Children().size(), 6u);
    const scene::Node* placed = warm.node->Child(0).Detail()->placesBlock;
    for (const scene::Node* cell : warm.node->Children()) EXPECT_EQ(cell->Detail()->placesBlock, placed);
    const dxftest::Found face = dxftest::FindPath(*read.scene, "Warm/Outer/[3, 2]/Inner/3DFACE");
    ASSERT_NE(face.node, nullptr);
    EXPECT_EQ(face.node->Detail()->origin->Layer(), "Warm");
    EXPECT_EQ(face.node->Detail()->origin->aci, 2);
    EXPECT_TRUE(face.node->IsRenderable());
    // Column 2 of 10 apart, row 3 of 20 apart, and the inner insert 2 along.
    EXPECT_NEAR(face.world.Apply({0, 0, 0})[0], 10 + 2, 1e-9);
    EXPECT_NEAR(face.world.Apply({0, 0, 0})[1], 2 * 20, 1e-9);
    const dxftest::Found frozen = dxftest::FindPath(*read.scene, "Ice/Outer/Inner/3DFACE");
    ASSERT_NE(frozen.node, nullptr);
    EXPECT_FALSE(frozen.node->IsRenderable());
    EXPECT_EQ(frozen.node->Detail()->origin->Layer(), "Ice");
    EXPECT_NE(frozen.node, face.node);
    EXPECT_EQ(&*frozen.node->Detail()->mesh, &*face.node->Detail()->mesh);
}

// Drawings another program wrote (ezdxf, by tools/make-ezdxf-drawings.py) in both forms:
// binary codes of two bytes with the 16-bit values of groups 280 to 289 in the header,
// tables and objects, and a scene of layers, blocks, a multiple insert and every kind of
// surface.
TEST(DrawingScene, BinaryDrawingsOfAnotherWriterGiveTheScenesOfTheirAsciiTwins) {
    for (const char* name : {"ezdxf-r2000", "ezdxf-r2018"}) {
        SCOPED_TRACE(name);
        const dxf::DrawingReadResult ascii = dxf::ReadDrawingFile(dxftest::DrawingPath(name + std::string(".dxf")));
        const dxf::DrawingReadResult binary =
            dxf::ReadDrawingFile(dxftest::DrawingPath(name + std::string("-binary.dxf")));
        ASSERT_TRUE(ascii) << ascii.error.Text();
        ASSERT_TRUE(binary) << binary.error.Text();
        EXPECT_EQ(binary.scene->NodeCount(), 29u);
        EXPECT_EQ(binary.scene->Units(), scene::LengthUnit::Millimetres);
        EXPECT_FALSE(binary.unitless);
        EXPECT_EQ(dxftest::Outline(*binary.scene), dxftest::Outline(*ascii.scene));
        EXPECT_EQ(dxf::SkippedSummary(binary.skipped), "3 texts skipped");
        EXPECT_EQ(dxf::SkippedSummary(ascii.skipped), "3 texts skipped");
        EXPECT_NE(dxftest::FindPath(*binary.scene, "Küche/MESH 46").node, nullptr);
        EXPECT_NE(dxftest::FindPath(*binary.scene, "Glass/COLUMN/[2, 3]/CIRCLE 37").node, nullptr);
    }
}

TEST(DrawingScene, AFileGivesItsFolderToTheScene) {
    const dxf::DrawingReadResult read = dxf::ReadDrawingFile(dxftest::DrawingPath("mesh.dxf"));
    ASSERT_TRUE(read) << read.error.Text();
    EXPECT_TRUE(std::filesystem::equivalent(read.scene->Folder(), CHROMABIND_DXF_DRAWINGS)) << read.scene->Folder();
}

}  // namespace
