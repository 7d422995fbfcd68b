#pragma once
// A finding about a table or a scene, as data: what it is, where it is and the values
// its text names. ReportText turns it into the line a compiler would print.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "host/HostTypes.h"
#include "tabletools/TextEncoding.h"

namespace tabletools {

// Error: the run asks a question or stops, or reads a name that cannot be what its writer
// meant (a byte-order mark, quotes, a wide encoding). Warning: read without a question,
// but probably not what the writer meant. Note: only informs.
enum class Severity { Error, Warning, Note };

// The two tables the tools read: by ACI number, and by layer.
enum class TableKind { Aci, Layer };

enum class DiagnosticKind {
    // The table file as a whole.
    CannotOpen,
    ReadFailed,
    ByteOrderMark,
    WideText,
    // Pieces of a line, as the run reads them.
    EmptyLine,
    MissingTab,
    CsvLine,
    LineEndAlone,
    PieceWithoutTab,
    PieceReadAsLine,
    // The reading stopped, the findings so many that the rest would only repeat them.
    TooManyFindings,
    // The definition in a piece.
    StrayCr,
    CrHidesLines,
    NumberWithoutDigits,
    TextAfterNumber,
    NumberOutOfRange,
    DuplicateNumber,
    FirstDefinition,
    EntryZeroUnused,
    // The names the run keeps.
    EmptyName,
    OddName,
    QuotedName,
    NameNotUtf8,
    // The names a drawing's library takes from the table, which scene files and glTF
    // must be able to hold.
    LibraryNameNotUtf8,
    LibraryNameWithMark,
    // A layer table's patterns.
    EmptyLayerPattern,
    LayerLineShadowed,
    // The table against a scene.
    EmptyLibrary,
    NoTranslatableNodes,
    NameNotInLibrary,
    NumberNotDefined,
    InexactColour,
    // A layer table against a scene.
    LayerPatternUnmatched,
    LayerLineOutrun,
    LayersWithoutLine,
};

Severity SeverityOf(DiagnosticKind kind);

// Bytes of a line, 1-based and inclusive.
struct ByteRange {
    std::size_t first = 0;
    std::size_t last = 0;
    bool Empty() const { return first == 0; }
    bool operator==(const ByteRange& other) const {
        return first == other.first && last == other.last;
    }
};

// Nodes named in a finding: the first few labels (a name in quotes, or the node's place
// in the scene file), and how many there are in all.
struct NodeList {
    std::vector<std::string> labels;
    std::size_t count = 0;
};

// What a suggested library name sees through, besides case and surrounding spaces.
enum NameFix : unsigned {
    kFixNone = 0,
    kFixUtf8Mark = 1u << 0,
    kFixQuotes = 1u << 1,
    kFixWindows1252 = 1u << 2,
};

// What makes a material name look like a slip.
struct NameOddities {
    bool startsWithSpace = false;
    bool endsWithSpace = false;
    // Bytes of the line, 0 for none.
    std::size_t crAt = 0;
    std::size_t unprintableAt = 0;
    unsigned char unprintable = 0;
};

struct Diagnostic {
    Severity severity = Severity::Error;
    DiagnosticKind kind = DiagnosticKind::CannotOpen;
    // The table the finding is about; a finding about a layer table's line names the
    // line's pattern where one about an ACI table's names its number.
    TableKind table = TableKind::Aci;
    std::string pattern;
    std::string file;
    // 1-based; 0 for the file as a whole.
    long line = 0;
    // The piece of a long line the finding is about; empty for the line as the run reads
    // it from its start.
    ByteRange bytes;
    // One byte of the line the finding points at: a CR, or the zero byte that hides a TAB.
    std::size_t at = 0;
    // The ACI number concerned, or what a number field reads as; for an inexact colour,
    // the number it takes (0: none).
    int aci = 0;
    // The bytes concerned: a material name, a number field, or the text after a CR.
    std::string text;
    // A repeated number: the line of the definition the run keeps; a layer line that is
    // never used: the line that takes its layers first.
    long firstLine = 0;
    // A library name that differs from the missing one only in case, surrounding spaces,
    // a byte-order mark, quotes or the code page; what it sees through beyond case and
    // spaces in fixes (NameFix bits).
    std::optional<std::string> suggestion;
    unsigned fixes = kFixNone;
    // A line that looks like CSV: its separator.
    char separator = 0;
    // The encoding of a table saved as wide text.
    EncodingGuess wide;
    NameOddities oddities;
    // The scene file a finding against a scene names.
    std::string sceneFile;
    NodeList nodes;
    // Layers concerned, in quotes, and how many there are in all.
    NodeList layers;
    PackedColor colour = 0;
    // Of the palette matched against.
    bool filtered = true;
    // errno of a file that failed.
    int error = 0;
    // Printed right after it, like a compiler's "note:" lines.
    std::vector<Diagnostic> notes;
};

// A diagnostic of kind, with its severity, about line of file.
Diagnostic Diagnosed(DiagnosticKind kind, std::string file, long line = 0);

// A space up to '~' and every byte from 0x80 on: the host's 8-bit text.
bool IsPrintableByte(unsigned char byte);

}  // namespace tabletools
