#include "tabletools/TableReading.h"

#include <string_view>
#include <utility>

#include "tabletools/Diagnostic.h"
#include "tabletools/TextEncoding.h"

#include "translate/TableFile.h"

namespace tabletools {

namespace {

using translate::table_file::Piece;
using K = DiagnosticKind;

std::string WithoutLineEnd(std::string text) {
    if (!text.empty() && text.back() == '\n') text.pop_back();
    if (!text.empty() && text.back() == '\r') text.pop_back();
    return text;
}

ByteRange RangeOf(const Piece& piece) {
    const std::size_t length = WithoutLineEnd(piece.bytes).size();
    return {piece.offset + 1, piece.offset + length};
}

// The piece a definition lies in, when the run reads it from the rest of a long line.
ByteRange LaterPiece(const Piece& piece) { return piece.part > 0 ? RangeOf(piece) : ByteRange{}; }

// A zero byte ends the text the run sees, and may hide the line's TAB: its byte, or 0.
std::size_t HiddenTabZero(const Piece& piece) {
    const std::size_t zero = piece.bytes.find('\0');
    if (zero == std::string::npos || piece.bytes.find('\t', zero) == std::string::npos) return 0;
    return piece.offset + zero + 1;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Blanks, an optional sign and digits, then blanks.
bool IsInteger(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && IsBlank(text[i])) ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    const std::size_t digits = i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
    if (i == digits) return false;
    while (i < text.size() && IsBlank(text[i])) ++i;
    return i == text.size();
}

// The comma or semicolon that stands between a name and a number in a line a
// spreadsheet wrote as CSV ("Brick,1", "Brick;1;"), or 0. A name may hold the
// separator itself: the first one followed by a number field counts.
char CsvSeparator(std::string_view line) {
    for (const char separator : {',', ';'}) {
        for (std::size_t at = line.find(separator); at != std::string_view::npos;
             at = line.find(separator, at + 1)) {
            const std::string_view rest = line.substr(at + 1);
            if (at > 0 && IsInteger(rest.substr(0, rest.find(separator)))) return separator;
        }
    }
    return 0;
}

// Text after the digits that is neither blank nor a comment after a second TAB.
bool HasTrailingText(const std::string& rest) {
    const std::string field = rest.substr(0, rest.find('\t'));
    return field.find_first_not_of(' ') != std::string::npos;
}

class TableChecker {
public:
    explicit TableChecker(const std::string& fileName) : fileName_(fileName) {}

    // continues: the next piece belongs to the same line.
    void CheckPiece(const Piece& piece, bool continues);
    TableReading Take() { return std::move(reading_); }
    std::size_t FindingCount() const { return reading_.diagnostics.size(); }
    // Stops the reading at piece: the findings so far are all a reader can use.
    void StopAt(const Piece& piece) { Add(K::TooManyFindings, piece, {}); }
    // Adds the piece's bytes to the file's head while it is short.
    void Keep(const Piece& piece);

private:
    void PieceWithoutTab(const Piece& piece, bool continues);
    void Define(const Piece& piece);
    struct NumberField {
        // After the TAB, up to a second TAB or the line end.
        std::string text;
        bool hasDigits = false;
    };
    NumberField CheckNumberText(const Piece& piece);
    Diagnostic& Add(DiagnosticKind kind, const Piece& piece, ByteRange bytes);

    std::string fileName_;
    TableReading reading_;
};

Diagnostic& TableChecker::Add(DiagnosticKind kind, const Piece& piece, ByteRange bytes) {
    Diagnostic& added = reading_.diagnostics.emplace_back(Diagnosed(kind, fileName_, piece.line));
    added.bytes = bytes;
    return added;
}

void TableChecker::Keep(const Piece& piece) {
    std::string& head = reading_.head;
    if (head.size() < kEncodingHeadSize)
        head += piece.bytes.substr(0, kEncodingHeadSize - head.size());
}

void TableChecker::CheckPiece(const Piece& piece, bool continues) {
    if (piece.Text().find('\t') == std::string::npos) {
        ++reading_.readingErrors;
        PieceWithoutTab(piece, continues);
        return;
    }
    if (piece.part > 0) Add(K::PieceReadAsLine, piece, RangeOf(piece));
    Define(piece);
}

void TableChecker::PieceWithoutTab(const Piece& piece, bool continues) {
    const std::string body = WithoutLineEnd(piece.bytes);
    Diagnostic* added = nullptr;
    const std::size_t hiddenTab = HiddenTabZero(piece);
    if (piece.part == 0 && !continues) {
        const char separator =
            hiddenTab == 0 ? CsvSeparator(WithoutLineEnd(std::string(piece.Text()))) : '\0';
        const DiagnosticKind kind = body.empty() ? K::EmptyLine
                                    : separator  ? K::CsvLine
                                                 : K::MissingTab;
        added = &Add(kind, piece, {});
        added->separator = separator;
    } else if (body.empty()) {
        added = &Add(K::LineEndAlone, piece, {});
    } else {
        added = &Add(K::PieceWithoutTab, piece, RangeOf(piece));
    }
    added->at = hiddenTab;
}

TableChecker::NumberField TableChecker::CheckNumberText(const Piece& piece) {
    const std::string text(piece.Text());
    const std::string body = WithoutLineEnd(text);
    const std::size_t tab = text.find('\t');
    const char* const field = text.c_str() + tab + 1;
    const char* digitsEnd = field;
    const int number = translate::table_file::ReadNumber(field, &digitsEnd);
    const std::string numberText = body.substr(tab + 1, body.find('\t', tab + 1) - tab - 1);

    const std::size_t cr = body.find('\r', tab + 1);
    if (cr != std::string::npos) {
        // Text after the CR is what its writer meant as further lines, and the run never
        // defines them.
        const bool hidesLines = cr + 1 < body.size();
        Diagnostic& stray = Add(hidesLines ? K::CrHidesLines : K::StrayCr, piece, LaterPiece(piece));
        stray.at = piece.offset + cr + 1;
        stray.text = body.substr(cr + 1);
    }
    if (digitsEnd == field) {
        Add(K::NumberWithoutDigits, piece, LaterPiece(piece)).text = numberText;
    } else if (cr == std::string::npos &&
               HasTrailingText(body.substr(static_cast<std::size_t>(digitsEnd - text.c_str())))) {
        Diagnostic& trailing = Add(K::TextAfterNumber, piece, LaterPiece(piece));
        trailing.text = numberText;
        trailing.aci = number;
    }
    return {numberText, digitsEnd != field};
}

void TableChecker::Define(const Piece& piece) {
    const NumberField field = CheckNumberText(piece);
    const translate::table_file::Definition definition = translate::table_file::ParseDefinition(piece.Text());
    const int n = definition.number;
    if (n < 0 || n >= kTableSize) {
        Diagnostic& outside = Add(K::NumberOutOfRange, piece, LaterPiece(piece));
        outside.text = field.text;
        outside.aci = n;
        return;
    }
    std::optional<KeptDefinition>& kept = reading_.entries[static_cast<std::size_t>(n)];
    if (kept) {
        Diagnostic first = Diagnosed(K::FirstDefinition, fileName_, kept->line);
        first.bytes = kept->piece;
        first.aci = n;
        first.text = kept->name;
        Diagnostic& repeated = Add(K::DuplicateNumber, piece, LaterPiece(piece));
        repeated.aci = n;
        repeated.firstLine = kept->line;
        repeated.notes.push_back(std::move(first));
        return;
    }
    kept = KeptDefinition{piece.line, piece.offset, LaterPiece(piece), definition.name};
    if (n == 0 && field.hasDigits) Add(K::EntryZeroUnused, piece, LaterPiece(piece));
}

}  // namespace

int TableReading::DefinedCount() const {
    int count = 0;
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
        // An endless file (/dev/zero) or one of nothing but errors would fill the memory
        // with findings that say the same again.
        if (checker.FindingCount() >= kMostFindings) {
            checker.StopAt(pending);
            break;
        }
        checker.Keep(pending);
        const bool haveNext = reader.Next(next);
        checker.CheckPiece(pending, haveNext && next.part > 0);
        std::swap(pending, next);
        havePending = haveNext;
    }
    return checker.Take();
}

}  // namespace tabletools
