// Broken drawings: each gives one error of a kind, at a line (ASCII) or byte (binary),
// that says what was expected.
#include <gtest/gtest.h>

#include <cerrno>
#include <new>
#include <string>
#include <vector>

#include "dxf/DrawingFile.h"
#include "tests/dxf/DrawingHelpers.h"

namespace {

using dxf::ErrorKind;
using dxftest::Groups;

// One broken drawing with the error it must give. The two limits come last and default to the
// reader's own, so a case leaves them out unless it needs a smaller one. They are filled in order:
// a case that sets only maxPlacedEntities has to repeat the default of maxNodes before it.
struct ErrorCase {
    const char* name;
    // A string with its length, not a C string, because some cases hold null bytes: the binary
    // drawings, and the coordinate of control bytes.
    std::string bytes;
    // In the cases below, Syntax is for bytes that do not read as groups, or that end too early.
    // Content is for groups that read well but do not fit together, such as an index past the last
    // vertex. Limit is for a drawing that asks for more than the options allow.
    ErrorKind kind;
    // Lines count from 1 and bytes from 0. It is empty where the error belongs to no single spot,
    // as when the entities together pass the node limit.
    const char* place;
    std::string message;
    std::uint64_t maxNodes = dxf::ReadOptions{}.maxNodes;
    // Counts what the inserts place, whether or not it makes a node: two LINEs in a block inserted
    // in 2 columns are 4 placed entities, one more than the 3 that case allows.
    std::uint64_t maxPlacedEntities = dxf::ReadOptions{}.maxPlacedEntities;
};

// A complete drawing with nothing wrong in it, so that a case which cuts it short gets its error
// from the cut alone.
const std::string kFace = Groups({"0 SECTION", "2 ENTITIES", "0 3DFACE", "11 1", "22 1", "0 ENDSEC", "0 EOF"});

std::string Cut(const std::string& bytes, std::size_t keep) { return bytes.substr(0, keep); }

// A polyface of two vertices whose face record names a third.
const std::string kPolyfaceBeyondItsVertices =
    Groups({"0 SECTION", "2 ENTITIES", "0 POLYLINE", "70 64", "0 VERTEX", "70 192", "0 VERTEX", "70 192",
            "0 VERTEX", "70 128", "71 1", "72 2", "73 -3", "0 SEQEND", "0 ENDSEC", "0 EOF"});

// 147 bytes that ask for ten billion copies of a face.
const std::string kHugeArray =
    Groups({"0 SECTION", "2 BLOCKS", "0 BLOCK", "2 A", "0 3DFACE", "11 1", "22 1", "0 ENDBLK", "0 ENDSEC",
            "0 SECTION", "2 ENTITIES", "0 INSERT", "2 A", "70 100000", "71 100000", "44 1", "45 1", "0 ENDSEC",
            "0 EOF"});

std::string Blocks(std::initializer_list<std::string_view> blocks) {
    return Groups({"0 SECTION", "2 BLOCKS"}) + Groups(blocks) +
           Groups({"0 ENDSEC", "0 SECTION", "2 ENTITIES", "0 INSERT", "2 A", "0 ENDSEC", "0 EOF"});
}

// Built on the first call and kept until the program ends, so the reference stays good for the
// whole loop over it.
const std::vector<ErrorCase>& Cases() {
    static const std::vector<ErrorCase> cases = {
        {"an empty file", "", ErrorKind::Syntax, "line 1", "the file ends early: expected 0 SECTION"},
        {"a file that ends inside a group", Cut(kFace, 33), ErrorKind::Syntax, "line 8",
         "the file ends early: expected the value of group 11"},
        {"a file that ends inside a section", Groups({"0 SECTION", "2 ENTITIES", "0 3DFACE", "11 1"}),
         ErrorKind::Syntax, "line 9", "the file ends early: expected 0 ENDSEC to end the ENTITIES section of line 1"},
        {"a file without its end", Groups({"0 SECTION", "2 ENTITIES", "0 ENDSEC"}), ErrorKind::Syntax, "line 7",
         "the file ends early: expected 0 EOF"},
        {"a section without its end",
         Groups({"0 SECTION", "2 ENTITIES", "0 3DFACE", "0 SECTION", "2 BLOCKS", "0 ENDSEC", "0 EOF"}),
         ErrorKind::Content, "line 7", "expected 0 ENDSEC to end the ENTITIES section of line 1, found 0 \"SECTION\""},
        {"a table without its end",
         Groups({"0 SECTION", "2 TABLES", "0 TABLE", "2 LAYER", "0 LAYER", "2 A", "0 ENDSEC", "0 EOF"}),
         ErrorKind::Content, "line 13", "expected 0 ENDTAB to end the table of line 5, found 0 \"ENDSEC\""},
        {"a block without its end",
         Groups({"0 SECTION", "2 BLOCKS", "0 BLOCK", "2 A", "0 3DFACE", "0 ENDSEC", "0 EOF"}), ErrorKind::Content,
         "line 11", "expected 0 ENDBLK to end block \"A\" of line 5, found 0 \"ENDSEC\""},
        {"a group code that is no number", Groups({"0 SECTION", "2 ENTITIES", "x1 0"}), ErrorKind::Syntax, "line 5",
         "expected a group code, found \"x1\""},
        {"a group code beyond the known ones", Groups({"0 SECTION", "2 ENTITIES", "1072 0"}), ErrorKind::Syntax,
         "line 5", "expected a group code, found \"1072\""},
        {"a coordinate that is no number", Groups({"0 SECTION", "2 ENTITIES", "0 3DFACE", "10 1,5"}),
         ErrorKind::Syntax, "line 8", "expected a number for group 10, found \"1,5\""},
        // What the file holds is shown escaped and cut: one line of a message, whatever it was.
        {"a coordinate of control bytes", Groups({"0 SECTION", "2 ENTITIES", "0 3DFACE", std::string("10 1\0\r5", 7)}),
         ErrorKind::Syntax, "line 8", "expected a number for group 10, found \"1\\x00\\r5\""},
        {"a long coordinate", Groups({"0 SECTION", "2 ENTITIES", "0 3DFACE", "10 " + std::string(500, '9') + "x"}),
         ErrorKind::Syntax, "line 8", "expected a number for group 10, found \"" + std::string(40, '9') + "\"..."},
        {"a section name of control bytes", Groups({"0 SECTION", "8 \x1B[2J"}), ErrorKind::Content, "line 3",
         "expected the name of the section (group 2), found 8 \"\\x1B[2J\""},
        {"a flag that is no integer", Groups({"0 SECTION", "2 ENTITIES", "0 POLYLINE", "70 1.5"}),
         ErrorKind::Syntax, "line 8", "expected an integer for group 70, found \"1.5\""},
        {"a section without its name", Groups({"0 SECTION", "8 ENTITIES"}), ErrorKind::Content, "line 3",
         "expected the name of the section (group 2), found 8 \"ENTITIES\""},
        {"an entity outside the sections", Groups({"0 3DFACE", "0 EOF"}), ErrorKind::Content, "line 1",
         "expected 0 SECTION or 0 EOF, found 0 \"3DFACE\""},
        {"a polyface face index out of range", kPolyfaceBeyondItsVertices, ErrorKind::Content, "line 17",
         "face index -3 out of range: the polyface has 2 vertices before it"},
        {"a MESH face index out of range",
         Groups({"0 SECTION", "2 ENTITIES", "0 MESH", "100 AcDbSubDMesh", "92 3", "10 0", "10 1", "10 2", "93 4",
                 "90 3", "90 0", "90 1", "90 3", "0 ENDSEC", "0 EOF"}),
         ErrorKind::Content, "line 25", "face index 3 out of range: the MESH has 3 vertices"},
        {"a MESH with fewer positions than vertices",
         Groups({"0 SECTION", "2 ENTITIES", "0 MESH", "100 AcDbSubDMesh", "92 3", "10 0", "0 ENDSEC", "0 EOF"}),
         ErrorKind::Content, "line 5", "the MESH announces 3 vertices and gives 1"},
        {"a polygon mesh short of vertices",
         Groups({"0 SECTION", "2 ENTITIES", "0 POLYLINE", "70 16", "71 2", "72 2", "0 VERTEX", "70 64",
                 "0 SEQEND", "0 ENDSEC", "0 EOF"}),
         ErrorKind::Content, "line 5", "a polygon mesh of 2 x 2 vertices lists 1"},
        {"a POLYLINE without its SEQEND",
         Groups({"0 SECTION", "2 ENTITIES", "0 POLYLINE", "0 VERTEX", "0 3DFACE", "0 ENDSEC", "0 EOF"}),
         ErrorKind::Content, "line 9", "expected 0 SEQEND after the vertices of the POLYLINE at line 5"},
        {"an insert of a block that is not there",
         Groups({"0 SECTION", "2 ENTITIES", "0 INSERT", "2 Nowhere", "0 ENDSEC", "0 EOF"}), ErrorKind::Content,
         "line 5", "INSERT of block \"Nowhere\", which the drawing does not define"},
        {"a block that inserts itself", Blocks({"0 BLOCK", "2 A", "0 INSERT", "2 a", "0 ENDBLK"}),
         ErrorKind::Content, "line 9", "block \"A\" inserts itself"},
        {"a block that inserts itself through others",
         Blocks({"0 BLOCK", "2 A", "0 INSERT", "2 B", "0 ENDBLK", "0 BLOCK", "2 B", "0 INSERT", "2 C", "0 ENDBLK",
                 "0 BLOCK", "2 C", "0 INSERT", "2 A", "0 ENDBLK"}),
         ErrorKind::Content, "line 29", "block \"A\" inserts itself through \"B\", \"C\""},
        {"a block defined twice", Blocks({"0 BLOCK", "2 A", "0 ENDBLK", "0 BLOCK", "2 a", "0 ENDBLK"}),
         ErrorKind::Content, "line 11", "block \"a\" is defined twice"},
        // Weighed before a node is made: a few bytes may ask for more than memory holds.
        {"a multiple insert beyond the node limit",
         Groups({"0 SECTION", "2 BLOCKS", "0 BLOCK", "2 A", "0 3DFACE", "0 ENDBLK", "0 ENDSEC", "0 SECTION",
                 "2 ENTITIES", "0 INSERT", "5 2A", "2 A", "70 10", "71 10", "0 ENDSEC", "0 EOF"}),
         ErrorKind::Limit, "line 19",
         "INSERT 2A of block \"A\" (10 rows by 10 columns) would make 103 nodes, more than the 50 a drawing may make",
         50},
        {"a multiple insert of ten billion cells", kHugeArray, ErrorKind::Limit, "line 23",
         "INSERT of block \"A\" (100000 rows by 100000 columns) would make 10000000003 nodes, more than the " +
             std::to_string(dxf::ReadOptions{}.maxNodes) + " a drawing may make"},
        {"nested inserts beyond the node limit",
         Blocks({"0 BLOCK", "2 A", "0 INSERT", "2 B", "70 3", "0 INSERT", "2 B", "0 ENDBLK", "0 BLOCK", "2 B",
                 "0 3DFACE", "0 3DFACE", "0 ENDBLK"}),
         ErrorKind::Limit, "line 9", "INSERT of block \"B\" (1 row by 3 columns) would make 7 nodes, more than the 10 a drawing may make", 10},
        {"entities beyond the node limit",
         Groups({"0 SECTION", "2 ENTITIES", "0 3DFACE", "11 1", "22 1", "0 3DFACE", "11 1", "22 1", "0 ENDSEC", "0 EOF"}),
         ErrorKind::Limit, "", "the drawing makes more than 2 nodes", 2},
        // Curves without thickness make no node, yet each placement costs its time.
        {"inserts that place more entities than the limit",
         Groups({"0 SECTION", "2 BLOCKS", "0 BLOCK", "2 A", "0 LINE", "0 LINE", "0 ENDBLK", "0 ENDSEC", "0 SECTION",
                 "2 ENTITIES", "0 INSERT", "2 A", "70 2", "0 ENDSEC", "0 EOF"}),
         ErrorKind::Limit, "line 21",
         "INSERT of block \"A\" (1 row by 2 columns) would place 4 entities, more than the 3 a drawing may place "
         "through its inserts",
         dxf::ReadOptions{}.maxNodes, 3},
        {"an insert beyond the range of 32-bit floats",
         Groups({"0 SECTION", "2 BLOCKS", "0 BLOCK", "2 A", "0 3DFACE", "0 ENDBLK", "0 ENDSEC", "0 SECTION",
                 "2 ENTITIES", "0 INSERT", "5 3F", "2 A", "10 1e39", "0 ENDSEC", "0 EOF"}),
         ErrorKind::Content, "line 19",
         "INSERT 3F of block \"A\": its transform holds 1e+39, beyond the range of 32-bit floats"},
        {"a multiple insert whose last cell is beyond the range of 32-bit floats",
         Groups({"0 SECTION", "2 BLOCKS", "0 BLOCK", "2 A", "0 3DFACE", "0 ENDBLK", "0 ENDSEC", "0 SECTION",
                 "2 ENTITIES", "0 INSERT", "2 A", "70 3", "44 3e38", "0 ENDSEC", "0 EOF"}),
         ErrorKind::Content, "line 19",
         "INSERT of block \"A\" (1 row by 3 columns): its transform holds 6e+38, beyond the range of 32-bit floats"},
        {"a line longer than the reader takes", "0\nSECTION\n2\n" + std::string(std::size_t{1} << 20, 'E') + "\n",
         ErrorKind::Syntax, "line 4", "a line longer than 1 MiB"},
        {"a binary drawing that ends inside a number", Cut(dxftest::ToBinary(kFace, true), 56), ErrorKind::Syntax,
         "byte 54", "the file ends early: expected the value of group 11"},
        {"a binary drawing that ends inside a string", Cut(dxftest::ToBinary(kFace, false), 27), ErrorKind::Syntax,
         "byte 23", "the file ends early: expected the value of group 0"},
        {"a binary drawing with an unknown group code",
         dxftest::ToBinary(Groups({"0 SECTION", "2 ENTITIES"}), true) + std::string("\xC8\x00", 2),
         ErrorKind::Syntax, "byte 43", "unknown group code 200"},
    };
    return cases;
}

// Checks the parts of the error one by one and then the text put together from them, so a failure
// shows whether the finding or its wording changed.
TEST(DrawingError, EachBrokenDrawingGivesItsErrorAtItsPlace) {
    for (const ErrorCase& error : Cases()) {
        SCOPED_TRACE(error.name);
        // Made anew for each case, so that a limit lowered for one does not reach the next.
        dxf::ReadOptions options;
        options.maxNodes = error.maxNodes;
        options.maxPlacedEntities = error.maxPlacedEntities;
        // The bytes are read from memory, and "broken.dxf" only gives the messages a name. Binary
        // cases take the same call as ASCII ones: nothing here says which a case is, so the reader
        // has to tell from the bytes.
        const dxf::DrawingReadResult read = dxf::ReadDrawingText(error.bytes, "broken.dxf", options);
        // Ends the whole test, not just this case, when a drawing reads without an error: there
        // would be nothing to compare, and the cases after it do not run.
        ASSERT_FALSE(read);
        EXPECT_EQ(read.error.kind, error.kind);
        EXPECT_EQ(read.error.place, error.place);
        EXPECT_EQ(read.error.detail, error.message);
        const std::string where = error.place[0] == '\0' ? "" : std::string(error.place) + ": ";
        EXPECT_EQ(read.error.Text(), "broken.dxf: " + where + error.message);
    }
}

// A file that cannot be opened has a kind of its own, apart from the errors in what a file holds,
// and its text goes straight from the path to the reason, with no line or byte.
TEST(DrawingError, AFileThatIsNotThereCannotBeOpened) {
    const std::string path = ::testing::TempDir() + "/no such drawing.dxf";
    const dxf::DrawingReadResult read = dxf::ReadDrawingFile(path);
    ASSERT_FALSE(read);
    EXPECT_EQ(read.error.kind, ErrorKind::Open);
    // The error keeps the system's number beside the text, so a caller can tell a missing file
    // from other failures without reading the message.
    EXPECT_EQ(read.error.number, ENOENT);
    EXPECT_EQ(read.error.Text(), path + ": cannot open: No such file or directory");
}

// Memory that runs out while the drawing is read, as it may in a 32-bit process long
// before the limits: an error, not the end of the program.
class ExhaustedSource final : public dxf::ByteSource {
public:
    // Throws on the first call, before it gives a single byte, so the test needs neither a huge
    // drawing nor memory that is really used up. The exception passes from here into the reader
    // that made the call.
    std::size_t Read(char*, std::size_t) override { throw std::bad_alloc(); }
};

// Calls ReadDrawing itself, the entry that takes a ByteSource, since the other two tests start
// from text or a path and leave no room for a source that fails. If the exception got out of that
// call, the test would fail before its first check.
TEST(DrawingError, MemoryThatRunsOutGivesAnError) {
    ExhaustedSource source;
    const dxf::DrawingReadResult read = dxf::ReadDrawing(source, "huge.dxf");
    ASSERT_FALSE(read);
    // The same kind as passing a node limit, so a caller can treat both as a drawing too large to
    // read. The text names no line or byte.
    EXPECT_EQ(read.error.kind, ErrorKind::Limit);
    EXPECT_EQ(read.error.Text(), "huge.dxf: not enough memory for the scene of the drawing");
}

}  // namespace
