#include "tabletools/PieceChecks.h"

#include <string_view>
#include <utility>

#include "tabletools/TextEncoding.h"

namespace tabletools {

namespace {

using Piece = translate::table_file::Piece;
using K = DiagnosticKind;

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

// What a spreadsheet's second field would be: a number in an ACI table; in a layer
// table any text, as layer names hold neither commas nor semicolons.
bool IsSecondField(std::string_view text, TableKind table) {
    if (table == TableKind::Aci) return IsInteger(text);
    return text.find_first_not_of(" \t") != std::string_view::npos;
}

// The comma or semicolon that stands between a name and the second field in a line a
// spreadsheet wrote as CSV ("Brick,1", "Brick;1;"), or 0. A name may hold the
// separator itself: the first one followed by a second field counts.
char CsvSeparator(std::string_view line, TableKind table) {
    for (const char separator : {',', ';'}) {
        for (std::size_t at = line.find(separator); at != std::string_view::npos;
             at = line.find(separator, at + 1)) {
            const std::string_view rest = line.substr(at + 1);
            if (at > 0 && IsSecondField(rest.substr(0, rest.find(separator)), table)) return separator;
        }
    }
    return 0;
}

}  // namespace

std::string WithoutLineEnd(std::string text) {
    if (!text.empty() && text.back() == '\n') text.pop_back();
    if (!text.empty() && text.back() == '\r') text.pop_back();
    return text;
}

ByteRange RangeOf(const Piece& piece) {
    const std::size_t length = WithoutLineEnd(piece.bytes).size();
    return {piece.offset + 1, piece.offset + length};
}

ByteRange LaterPiece(const Piece& piece) { return piece.part > 0 ? RangeOf(piece) : ByteRange{}; }

Diagnostic& PieceChecker::Add(DiagnosticKind kind, const Piece& piece, ByteRange bytes) {
    Diagnostic& added = findings_.diagnostics.emplace_back(Diagnosed(kind, fileName_, piece.line));
    added.table = table_;
    added.bytes = bytes;
    return added;
}

bool PieceChecker::CheckStrayCr(const Piece& piece) {
    const std::string body = WithoutLineEnd(std::string(piece.Text()));
    const std::size_t cr = body.find('\r', body.find('\t'));
    if (cr == std::string::npos) return false;
    // Text after the CR is what its writer meant as further lines, and the run never
    // reads them as lines.
    const bool hidesLines = cr + 1 < body.size();
    Diagnostic& stray = Add(hidesLines ? K::CrHidesLines : K::StrayCr, piece, LaterPiece(piece));
    stray.at = piece.offset + cr + 1;
    stray.text = body.substr(cr + 1);
    return true;
}

void PieceChecker::Read(std::FILE* file, const std::function<void(const Piece&)>& define) {
    translate::table_file::PieceReader reader(file);
    // One piece of look-ahead tells whether a piece's line goes on after it.
    Piece pending;
    bool havePending = reader.Next(pending);
    Piece next;
    while (havePending) {
        // An endless file (/dev/zero) or one of nothing but errors would fill the memory
        // with findings that say the same again.
        if (findings_.diagnostics.size() >= kMostFindings) {
            Add(K::TooManyFindings, pending, {});
            break;
        }
        Keep(pending);
        const bool haveNext = reader.Next(next);
        CheckPiece(pending, haveNext && next.part > 0, define);
        std::swap(pending, next);
        havePending = haveNext;
    }
}

void PieceChecker::Keep(const Piece& piece) {
    std::string& head = findings_.head;
    if (head.size() < kEncodingHeadSize)
        head += piece.bytes.substr(0, kEncodingHeadSize - head.size());
}

void PieceChecker::CheckPiece(const Piece& piece, bool continues,
                              const std::function<void(const Piece&)>& define) {
    if (piece.Text().find('\t') == std::string::npos) {
        ++findings_.readingErrors;
        PieceWithoutTab(piece, continues);
        return;
    }
    if (piece.part > 0) Add(K::PieceReadAsLine, piece, RangeOf(piece));
    define(piece);
}

void PieceChecker::PieceWithoutTab(const Piece& piece, bool continues) {
    const std::string body = WithoutLineEnd(piece.bytes);
    Diagnostic* added = nullptr;
    const std::size_t hiddenTab = HiddenTabZero(piece);
    if (piece.part == 0 && !continues) {
        const char separator =
            hiddenTab == 0 ? CsvSeparator(WithoutLineEnd(std::string(piece.Text())), table_) : '\0';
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

}  // namespace tabletools
