// Tables as the programs people use save them: with a byte-order mark, as UTF-16 or
// UTF-32, as CSV, with quoted names, in the Windows code page. The run reads them byte
// by byte as always; the findings say what went wrong and what was meant.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Findings.h"
#include "scenejson/SceneFile.h"
#include "tabletools/TableCheck.h"
#include "tests/support/TempFolder.h"

namespace tabletools {
namespace {

using K = DiagnosticKind;

// Builds the unit lowest byte first and turns it round for big-endian. The mark 0xFEFF at width 2
// gives FF FE little-endian and FE FF big-endian; at width 4 it gives FF FE 00 00 and 00 00 FE FF.
std::string Unit(char32_t c, int width, bool bigEndian) {
    std::string unit;
    for (int i = 0; i < width; ++i) unit += static_cast<char>((c >> (8 * i)) & 0xFF);
    if (bigEndian) std::reverse(unit.begin(), unit.end());
    return unit;
}

// ASCII text in UTF-16 (width 2) or UTF-32 (width 4), with or without its mark.
std::string Wide(const std::string& text, int width, bool bigEndian, bool mark) {
    // The mark is simply the character U+FEFF in the same width and byte order as the text, so
    // mark and text cannot disagree.
    std::string out = mark ? Unit(0xFEFF, width, bigEndian) : "";
    // Each char becomes one unit, which is right for ASCII only; the cast keeps a byte above 0x7F
    // from being sign-extended into the upper bytes.
    for (const char c : text) out += Unit(static_cast<unsigned char>(c), width, bigEndian);
    return out;
}

// Both lines are good as 8-bit text, so what the wide cases report comes from the encoding alone.
// The 18 characters become 36 bytes in UTF-16 and 72 in UTF-32, plus one unit for the mark.
const std::string kTable = "Brick\t1\r\nGlass\t4\r\n";

// A library with names outside ASCII and one with a quote, and a node on ACI 1 and ACI 5
// each.
const std::string kScene = R"({"materials": ["Brick", "Glass", "Béton", "Œuvre", "Gl\"ass"],
  "root": {"children": [
    {"name": "Wall", "object": "geometry", "wire": "#FC0000", "children": []},
    {"name": "Slab", "object": "geometry", "wire": "#0000FC", "children": []}]}})";

std::string WideError(const char* encoding, const char* told) {
    return std::string("t.aci: error: the file is ") + encoding + " text, as its " + told +
           ": the run reads single bytes and each line only up to its first zero byte, so no "
           "line reads as written; save the table as UTF-8 without a byte-order mark, or as ANSI";
}

// Shared by the cases with and without the scene, as the scene does not change this finding.
const std::string kMark =
    "t.aci:1: error: the file starts with a UTF-8 byte-order mark, which becomes part of the "
    "first name; save without it";

// Leaves out the file and line, which each expected finding puts in front, as one table gives
// several of these.
std::string Csv(const char* separator) {
    return std::string("error: no TAB between the material name and the number, but a ") +
           separator +
           ": the line looks like CSV; save the table with TABs as separators (a reading error)";
}

// Each case gives a table, whether it is checked against kScene, and the full list of findings in
// order. The scene decides what a quoted name gets: alone, "Brick" in quotes is a QuotedName;
// against the library it is a NameNotInLibrary that suggests the bare name. The mark's bytes stand
// in a literal apart from Brick because B is a hex digit and would be read into \xBF. The explicit
// length in the zero-byte case keeps std::string from ending at that byte.
TEST(SavedTables, TellWhatTheEditorDidAndWhatWasMeant) {
    const struct {
        const char* what;
        std::string table;
        bool againstScene;
        std::vector<Finding> expected;
    } cases[] = {
        {"UTF-8 with a mark", "\xEF\xBB\xBF" "Brick\t1\nGlass\t5\n", false,
         {{K::ByteOrderMark, 1, {}, kMark}}},
        {"UTF-8 with a mark, against the scene: the first name is not found, yet suggested",
         "\xEF\xBB\xBF" "Brick\t1\nGlass\t5\n", true,
         {{K::ByteOrderMark, 1, {}, kMark},
          {K::NameNotInLibrary, 1, {},
           "t.aci:1: error: material \"\\xEF\\xBB\\xBFBrick\" of ACI 1 is not in the material "
           "library of s.json; did you mean \"Brick\"? (the byte-order mark in front is part of "
           "the name)"}}},
        // One finding for the file, however many lines fail; the scene adds nothing to it.
        {"UTF-16 LE with its mark", Wide(kTable, 2, false, true), true,
         {{K::WideText, 0, {}, WideError("UTF-16 LE", "byte-order mark shows")}}},
        {"UTF-16 LE without", Wide(kTable, 2, false, false), false,
         {{K::WideText, 0, {}, WideError("UTF-16 LE", "zero bytes show")}}},
        {"UTF-16 BE with its mark", Wide(kTable, 2, true, true), false,
         {{K::WideText, 0, {}, WideError("UTF-16 BE", "byte-order mark shows")}}},
        {"UTF-16 BE without", Wide(kTable, 2, true, false), false,
         {{K::WideText, 0, {}, WideError("UTF-16 BE", "zero bytes show")}}},
        {"UTF-32 LE with its mark", Wide(kTable, 4, false, true), false,
         {{K::WideText, 0, {}, WideError("UTF-32 LE", "byte-order mark shows")}}},
        {"UTF-32 BE without", Wide(kTable, 4, true, false), false,
         {{K::WideText, 0, {}, WideError("UTF-32 BE", "zero bytes show")}}},
        {"a zero byte in 8-bit text is not a wide encoding",
         std::string("Ma\0t\t1\nBrick\t2\nGlass\t4\n", 22), false,
         {{K::MissingTab, 1, {},
           "t.aci:1: error: no TAB between the material name and the number; the TAB after the "
           "zero byte at byte 3 is not seen, as the run reads a line only up to a zero byte (a "
           "reading error)"}}},
        {"CSV with commas and semicolons, a separator in a quoted name, an empty last column",
         "Brick,1\r\nGlass; 4\n\"Roof, tiles\",30\nSteel;9;\n", false,
         {{K::CsvLine, 1, {}, "t.aci:1: " + Csv("comma")},
          {K::CsvLine, 2, {}, "t.aci:2: " + Csv("semicolon")},
          {K::CsvLine, 3, {}, "t.aci:3: " + Csv("comma")},
          {K::CsvLine, 4, {}, "t.aci:4: " + Csv("semicolon")}}},
        {"no number after the separator: no TAB, nothing more",
         "Brick,red\n,1\n", false,
         {{K::MissingTab, 1, {},
           "t.aci:1: error: no TAB between the material name and the number (a reading error)"},
          {K::MissingTab, 2, {},
           "t.aci:2: error: no TAB between the material name and the number (a reading error)"}}},
        {"quoted names", "\"Brick\"\t1\n\"\"\t2\n\"Glass\" \t5\n", false,
         {{K::QuotedName, 1, {},
           "t.aci:1: error: material name \"\\\"Brick\\\"\" of ACI 1 is in double quotes, which "
           "the run keeps as part of the name; remove them"},
          {K::QuotedName, 2, {},
           "t.aci:2: error: material name \"\\\"\\\"\" of ACI 2 is in double quotes, which the "
           "run keeps as part of the name; remove them"},
          {K::OddName, 3, {},
           "t.aci:3: warning: material name \"\\\"Glass\\\" \" of ACI 5 ends with a space"}}},
        {"quoted names against the scene: a quote doubled inside, spaces around",
         "\"Brick\"\t1\n \"Gl\"\"ass\" \t5\n", true,
         {{K::NameNotInLibrary, 1, {},
           "t.aci:1: error: material \"\\\"Brick\\\"\" of ACI 1 is not in the material library "
           "of s.json; did you mean \"Brick\"? (the quotes are part of the name)"},
          {K::NameNotInLibrary, 2, {},
           "t.aci:2: error: material \" \\\"Gl\\\"\\\"ass\\\" \" of ACI 5 is not in the material "
           "library of s.json; did you mean \"Gl\\\"ass\"? (the quotes are part of the name)"}}},
        {"Windows-1252 names against a UTF-8 library, printed as bytes",
         "B\xE9ton\t1\n\x8Cuvre\t5\n", true,
         {{K::NameNotInLibrary, 1, {},
           "t.aci:1: error: material \"B\\xE9ton\" of ACI 1 is not in the material library of "
           "s.json; did you mean \"Béton\"? (the table is in the Windows code page, "
           "Windows-1252, and the scene in UTF-8)"},
          {K::NameNotInLibrary, 2, {},
           "t.aci:2: error: material \"\\x8Cuvre\" of ACI 5 is not in the material library of "
           "s.json; did you mean \"Œuvre\"? (the table is in the Windows code page, "
           "Windows-1252, and the scene in UTF-8)"}}},
        {"UTF-8 names are fine as they are", "Béton\t1\nŒuvre\t5\n", true, {}},
    };
    for (const auto& c : cases) {
        // A folder for each case, so no table is left over from the one before.
        support::TempFolder folder;
        folder.Write("t.aci", c.table);
        scenejson::SceneReadResult read = scenejson::ReadSceneText(kScene, "s.json");
        ASSERT_TRUE(read) << read.error;
        // A null scene has the table judged alone. The check gets a bare pointer, so read must
        // live until the call is over.
        const TableCheck check =
            CheckTable(folder / "t.aci", c.againstScene ? read.scene.get() : nullptr, "s.json", {});
        std::vector<Finding> findings = FindingsOf(check.diagnostics);
        const std::string path = folder / "t.aci";
        for (Finding& finding : findings) {
            // The findings name the file by its path in the temporary folder, which differs from
            // folder to folder. rfind from position 0 matches at the very start only, so
            // "/tmp/x/t.aci:1: error" is compared as "t.aci:1: error" and a path further on would
            // stay.
            if (finding.text.rfind(path, 0) == 0) finding.text.replace(0, path.size(), "t.aci");
        }
        // The lists must agree in length and order too, so a case also fails on a finding too
        // many; the last case expects none at all.
        EXPECT_EQ(findings, c.expected) << c.what;
    }
}

}  // namespace
}  // namespace tabletools
