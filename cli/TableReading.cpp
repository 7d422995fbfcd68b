/*
 * Reads a table with the run's own piece reader and number parser, and records both what the run
 * keeps and what it would complain about or ignore. ReadTableFile hands the pieces in order to one
 * TableChecker. There CheckPiece counts those without a TAB as reading errors and passes the
 * others to Define, which fills the entries. Diagnostics gather in the same TableReading, which
 * Take moves out at the end.
 */
#include "cli/TableReading.h"

#include <utility>

#include "translate/TableFile.h"

namespace {

using translate::table_file::Piece;

// Must stay above kTooLong, which is built from it: namespace variables of one source file are
// initialized in the order they are defined.
const std::string kPieceSizeText = std::to_string(translate::table_file::kPieceSize);
const std::string kTooLong =
    "line is longer than the " + kPieceSizeText + " bytes the run reads at once";

std::string WithoutLineEnd(std::string text) {
    // LF goes first so that the CR of a CR LF pair is then last. Just one of each is removed:
    // "a\r\r\n" keeps a CR.
    if (!text.empty() && text.back() == '\n') text.pop_back();
    if (!text.empty() && text.back() == '\r') text.pop_back();
    return text;
}

// Both ends count from 1 and are included: offset 20 and 5 bytes give "bytes 21 to 25". The piece
// needs a byte besides its line end, or the range would end before it starts; the callers see to
// that.
std::string ByteRange(const Piece& piece) {
    const std::size_t length = WithoutLineEnd(piece.bytes).size();
    return "bytes " + std::to_string(piece.offset + 1) + " to " +
           std::to_string(piece.offset + length);
}

std::string ByteAt(const Piece& piece, std::size_t index) {
    return "byte " + std::to_string(piece.offset + index + 1);
}

// A zero byte ends the text the run sees, and may hide the line's TAB.
std::string HiddenTabHint(const Piece& piece) {
    // Looks in the raw bytes, not in Text(), since the zero byte and what follows it are just what
    // Text() leaves out.
    const std::size_t zero = piece.bytes.find('\0');
    if (zero == std::string::npos || piece.bytes.find('\t', zero) == std::string::npos) return {};
    return "; the TAB after the zero byte at " + ByteAt(piece, zero) +
           " is not seen, as the run reads a line only up to a zero byte";
}

// Text after the digits that is neither blank nor a comment after a second TAB.
bool HasTrailingText(const std::string& rest) {
    // rest starts right after the digits. Spaces up to a second TAB are accepted, and whatever
    // follows that TAB is a comment.
    const std::string field = rest.substr(0, rest.find('\t'));
    return field.find_first_not_of(' ') != std::string::npos;
}

class TableChecker {
public:
    explicit TableChecker(const std::string& fileName) : fileName_(fileName) {}

    // continues: the next piece belongs to the same line.
    void CheckPiece(const Piece& piece, bool continues);
    // Leaves the checker's reading moved from, so it is called last.
    TableReading Take() { return std::move(reading_); }

private:
    void PieceWithoutTab(const Piece& piece, bool continues);
    void Define(const Piece& piece, const std::string& where);
    struct NumberField {
        // After the TAB, up to a second TAB or the line end.
        std::string text;
        // Tells a written 0 from a field that merely reads as 0 because it has no digits.
        bool hasDigits = false;
    };
    NumberField CheckNumberText(const Piece& piece, const std::string& where);
    void Add(Severity severity, long line, std::string message, std::vector<Diagnostic> notes = {});

    std::string fileName_;
    TableReading reading_;
};

void TableChecker::Add(Severity severity, long line, std::string message,
                       std::vector<Diagnostic> notes) {
    reading_.diagnostics.push_back(
        Diagnostic{severity, fileName_, line, std::move(message), std::move(notes)});
}

void TableChecker::CheckPiece(const Piece& piece, bool continues) {
    // Text() is what the run sees, so a TAB hidden behind a zero byte counts as missing.
    if (piece.Text().find('\t') == std::string::npos) {
        ++reading_.readingErrors;
        PieceWithoutTab(piece, continues);
        return;
    }
    std::string where;
    // A part above 0 is the continuation of a line that was cut. Its byte range then opens each
    // message about it, as the line number alone would not tell the pieces apart.
    if (piece.part > 0) {
        where = ByteRange(piece) + ": ";
        Add(Severity::Warning, piece.line,
            kTooLong + ": it is cut after byte " + std::to_string(piece.offset) + ", and " +
                ByteRange(piece) + " are read as a line of their own");
    }
    Define(piece, where);
}

void TableChecker::PieceWithoutTab(const Piece& piece, bool continues) {
    const std::string body = WithoutLineEnd(piece.bytes);
    std::string message;
    // The first piece of a line with nothing after it is a whole line, so the message need not
    // speak of length.
    if (piece.part == 0 && !continues) {
        message = body.empty() ? "empty line" : "no TAB between the material name and the number";
    } else if (body.empty()) {
        // Happens when a line's text just fills a piece and leaves the line end over.
        message = kTooLong + " only by its line end, which is read as a piece of its own";
    } else {
        // The first piece is cut at its end, one piece size in; a later piece was cut off just
        // before it, at its own offset.
        const std::size_t cut = piece.part == 0 ? translate::table_file::kPieceSize : piece.offset;
        message = kTooLong + ": it is cut after byte " + std::to_string(cut) + ", and " +
                  ByteRange(piece) + " have no TAB";
    }
    Add(Severity::Error, piece.line, message + HiddenTabHint(piece) + " (a reading error)");
}

TableChecker::NumberField TableChecker::CheckNumberText(const Piece& piece,
                                                        const std::string& where) {
    // A copy, so that ReadNumber gets text with a terminating zero. field and digitsEnd point into
    // it, so it must stay unchanged until the method returns. body only loses the line end, so an
    // index means the same byte in both.
    const std::string text(piece.Text());
    const std::string body = WithoutLineEnd(text);
    const std::size_t tab = text.find('\t');
    const char* const field = text.c_str() + tab + 1;
    const char* digitsEnd = field;
    const int number = translate::table_file::ReadNumber(field, &digitsEnd);
    // In "Red\t12\tnote" the TABs are at 3 and 6, and the count 6 - 3 - 1 takes "12". Without a
    // second TAB, find gives npos and the count is still large enough to reach the end.
    const std::string numberText = body.substr(tab + 1, body.find('\t', tab + 1) - tab - 1);

    // A CR before the TAB is part of the name, which DiagnoseNames looks at.
    const std::size_t cr = body.find('\r', tab + 1);
    if (cr != std::string::npos) {
        const std::string rest = body.substr(cr + 1);
        Add(Severity::Warning, piece.line,
            where + "CR at " + ByteAt(piece, cr) + " is not at the line end" +
                (rest.empty() ? std::string()
                              : ": the run ends lines at LF only, so " + Quoted(rest) +
                                    " after it is not read as a line"));
    }
    // digitsEnd was set to field before the call, so finding it there still means that no digit
    // was read.
    if (digitsEnd == field) {
        // CR counts as blank here, so a field of spaces and a stray CR is told as having no
        // number.
        const bool blank = numberText.find_first_not_of(" \r") == std::string::npos;
        Add(Severity::Warning, piece.line,
            where + (blank ? "no number after the TAB" : Quoted(numberText) + " has no digits") +
                ": it reads as 0 and defines entry 0, which no node uses");
    } else if (cr == std::string::npos &&
               HasTrailingText(body.substr(static_cast<std::size_t>(digitsEnd - text.c_str())))) {
        // Text behind a stray CR does not get here, as the warning above has told of it already.
        // With "12x" the digits end after 12, and "x" is what is ignored.
        Add(Severity::Warning, piece.line,
            where + "number " + Quoted(numberText) + " reads as " + std::to_string(number) +
                ": the text after its digits is ignored");
    }
    return {numberText, digitsEnd != field};
}

void TableChecker::Define(const Piece& piece, const std::string& where) {
    // Runs first so that warnings about how the number is written come before any error about its
    // value.
    const NumberField field = CheckNumberText(piece, where);
    const translate::table_file::Definition definition = translate::table_file::ParseDefinition(piece.Text());
    const int n = definition.number;
    const std::string number = std::to_string(n);
    // Must come before the table is indexed: a negative number cast to std::size_t would be huge.
    if (n < 0 || n >= kTableSize) {
        // "300" is told as "ACI number 300 is outside", but "0300" as "number "0300" reads as 300,
        // outside", so that the user recognizes what the file holds.
        const std::string read = field.text == number
                                     ? "ACI number " + number + " is"
                                     : "number " + Quoted(field.text) + " reads as " + number + ",";
        Add(Severity::Error, piece.line,
            where + read + " outside 0 to 255; the run asks \"Invalid index " + number +
                " specified\" and ignores the line");
        return;
    }
    std::optional<KeptDefinition>& kept = reading_.entries[static_cast<std::size_t>(n)];
    // The entry is left as it is, so a third definition is also reported against the first, not
    // the second. The note carries the line of that first one.
    if (kept) {
        Diagnostic first{Severity::Note,
                         fileName_,
                         kept->line,
                         kept->where + "the first definition of ACI " + number + ", " +
                             Quoted(kept->name) + ", is the one the run keeps",
                         {}};
        Add(Severity::Error, piece.line,
            where + "ACI " + number + " is already defined on line " + std::to_string(kept->line) +
                "; the run asks \"Material index " + number +
                " already defined\" and ignores this line",
            {std::move(first)});
        return;
    }
    kept = KeptDefinition{piece.line, piece.offset, where, definition.name};
    // A field without digits also ends up at entry 0, but CheckNumberText has warned of it, so
    // only a written 0 is told here.
    if (n == 0 && field.hasDigits) {
        Add(Severity::Warning, piece.line,
            where + "ACI 0 is used by no node: wire colours match 1 to 255 only");
    }
}

}  // namespace

int TableReading::DefinedCount() const {
    int count = 0;
    // An entry counts once it holds a definition, even one with an empty name.
    for (const auto& entry : entries) count += entry ? 1 : 0;
    return count;
}

TableReading ReadTableFile(std::FILE* file, const std::string& fileName) {
    TableChecker checker(fileName);
    translate::table_file::PieceReader reader(file);
    // One piece of look-ahead tells whether a piece's line goes on after it.
    Piece pending;
    bool havePending = reader.Next(pending);
    Piece next;
    while (havePending) {
        const bool haveNext = reader.Next(next);
        // A part above 0 means that the next piece continues this one's line. At the end of the
        // file there is no next piece, so the last one never continues.
        checker.CheckPiece(pending, haveNext && next.part > 0);
        // Swapping moves the look-ahead forward without copying its text. After the last piece
        // pending holds the old one again, which is not checked twice because havePending turns
        // false.
        std::swap(pending, next);
        havePending = haveNext;
    }
    return checker.Take();
}
